/*
 * Creates the mechanic's motion clips in code and the state machine that plays them. Small
 * functions set joint angles in a Pose, lists of timed poses become clips, and makeMechanicClips
 * collects these for makeMechanicController, which adds parameters, then states, then transitions.
 * Movement states react to Speed, Jump, Fly and PickUp, while each tool has a bool that holds its
 * state and a float that moves it through its blend points. Walking and jumping forward carry a
 * root velocity, which addMechanicAnimator lets move the mechanic. Tool clips and the tool table
 * are matched by index and must keep the same order.
 */
#include "art/MechanicAnimations.h"

#include "art/Character.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace art {
namespace {

using Cond = ww::AnimatorCondition;

// Indexes both Pose::angle and kJointNames, so a new joint needs its name at the same position
// there. kJointCount must stay last because it sizes the arrays.
enum Joint {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    kJointCount
};

// These names tie the rotation keys to the character's joints, so they have to match the names
// used there.
constexpr const char* kJointNames[kJointCount] = {
    "Hips",         "Spine",    "Chest",         "Neck",          "Head",      "LeftUpperArm",
    "LeftLowerArm", "LeftHand", "RightUpperArm", "RightLowerArm", "RightHand", "LeftUpperLeg",
    "LeftLowerLeg", "LeftFoot", "RightUpperLeg", "RightLowerLeg", "RightFoot",
};

// A whole-body pose: each joint's local rotation as angles in degrees about
// its x (pitch: + bends a limb's end backward, the trunk and head forward),
// then y (yaw: + turns towards the character's right), then z (roll: + lifts
// a right arm sideways, - a left one), and the height of the hips.
struct Pose {
    // Joints not set stay at zero, which is no rotation rather than whatever the previous clip
    // left.
    glm::vec3 angle[kJointCount]{};
    glm::vec3 hips{0.0f, kMechanicHipsHeight, 0.0f};

    // Replaces all three angles: leaving out y and z resets them to zero. Set a joint again with
    // just a pitch and its earlier yaw and roll are gone. Returns the pose so that calls can be
    // chained.
    Pose& set(Joint j, float x, float y = 0.0f, float z = 0.0f) {
        angle[j] = {x, y, z};
        return *this;
    }
    // Adds to the current angles instead, for small variations on a pose that must keep its base.
    Pose& add(Joint j, float x, float y = 0.0f, float z = 0.0f) {
        angle[j] += glm::vec3(x, y, z);
        return *this;
    }
};

glm::quat rotationOf(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Quaternion products apply from right to left, so pitch comes first, then yaw, then roll,
    // each about the parent's axes. Another order would change each pose that uses more than one
    // angle on a joint.
    return glm::angleAxis(r.z, glm::vec3(0, 0, 1)) * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
           glm::angleAxis(r.x, glm::vec3(1, 0, 0));
}

using Keys = std::vector<std::pair<float, Pose>>;

// Turns keys into a clip. Times are in seconds and forward is the root speed along +z, zero for
// clips that stay on the spot. A looping clip needs equal first and last poses, or it jumps at the
// seam.
std::shared_ptr<ww::MotionClip> clip(std::string name, float length, bool loop, const Keys& keys,
                                     float forward = 0.0f) {
    auto c = std::make_shared<ww::MotionClip>(std::move(name), length, loop);
    for (const auto& [time, pose] : keys) {
        // Each key writes every joint, even those at rest, so a clip fully decides the body's
        // pose. The hips alone also get a position, which carries crouches and bobbing.
        for (int j = 0; j < kJointCount; ++j)
            c->addRotationKey(kJointNames[j], time, rotationOf(pose.angle[j]));
        c->addPositionKey("Hips", time, pose.hips);
    }
    c->setRootVelocity({0.0f, 0.0f, forward});
    return c;
}

// A pose held for the whole of a loop.
std::shared_ptr<ww::MotionClip> held(std::string name, float length, const Pose& p) {
    // The same pose at both ends leaves nothing to move in between. The length still matters:
    // callers give it the length of the working clip it is blended with.
    return clip(std::move(name), length, true, {{0.0f, p}, {length, p}});
}

// ---- body parts ----

// Relaxed standing: arms a little away from the body, elbows soft.
Pose stand() {
    // Most poses start here and then override joints. The legs stay at zero, which is straight
    // down, and the arm rolls have opposite signs because the sides mirror.
    Pose p;
    p.set(LeftUpperArm, 0, 0, -9).set(RightUpperArm, 0, 0, 9);
    p.set(LeftLowerArm, -10).set(RightLowerArm, -10);
    return p;
}

// Puts one foot flat on the floor `forward` metres ahead of its hip, with the
// hips lowered by `drop`: thigh and shin (of equal length) bend at the knee.
void plantFoot(Pose& p, bool left, float drop, float forward) {
    const float length = kMechanicThighLength;
    // Vertical distance from hip joint to ankle once the hips are lowered. It must stay above zero
    // for the angles below to describe a standing leg.
    const float dy = kMechanicHipsHeight - drop - kMechanicHipJointDrop - kMechanicAnkleHeight;
    // Straight distance from hip joint to ankle. Capping it just short of the full leg keeps the
    // acos argument below 1; a target out of reach gives an almost straight leg that doesn't quite
    // get there.
    const float reach = std::min(std::sqrt(dy * dy + forward * forward), 2.0f * length - 1e-4f);
    // Thigh, shin and the hip-to-ankle line form an isosceles triangle, so half of reach over the
    // thigh length is the cosine of the angle at the hip.
    const float bend = glm::degrees(std::acos(reach / (2.0f * length)));
    const float lean = glm::degrees(std::atan2(forward, dy));
    // The three pitches cancel, which keeps the sole level. With a lean of 10 and a bend of 30
    // degrees, the thigh gets -40, the shin 60 and the foot -20, adding up to 0. A pitch on the
    // hips would tilt the foot again.
    p.set(left ? LeftUpperLeg : RightUpperLeg, -(lean + bend));
    p.set(left ? LeftLowerLeg : RightLowerLeg, 2.0f * bend);
    p.set(left ? LeftFoot : RightFoot, lean - bend);
    // Sets the height outright, discarding earlier changes. When both feet are planted they must
    // use the same drop, since the last call decides.
    p.hips.y = kMechanicHipsHeight - drop;
}

void squat(Pose& p, float drop, float forward = 0.05f) {
    plantFoot(p, true, drop, forward);
    plantFoot(p, false, drop, forward);
}

// Down on the right knee, the left foot planted ahead.
void kneel(Pose& p) {
    // The left leg is solved from this drop, but the right leg's angles are fixed numbers chosen
    // to go with it. Change the drop and the right leg must be adjusted by hand.
    const float drop = 0.43f;
    plantFoot(p, true, drop, 0.20f);
    p.set(RightUpperLeg, -5).set(RightLowerLeg, 105).set(RightFoot, 50);
}

// Right thumb up beside the shoulder.
void thumbUpRight(Pose& p) {
    // Sets the arm alone, replacing what the pose had there, so call it after stand and before any
    // finer changes to that arm.
    p.set(RightUpperArm, -40, 0, 22).set(RightLowerArm, -105, 0, 0).set(RightHand, 0, -60);
}
// Mirror of the right arm: pitch stays the same, while yaw and roll change sign.
void thumbUpLeft(Pose& p) {
    p.set(LeftUpperArm, -40, 0, -22).set(LeftLowerArm, -105, 0, 0).set(LeftHand, 0, 60);
}

// ---- locomotion ----

std::shared_ptr<ww::MotionClip> idleClip() {
    // in runs from 0 (breathed out) to 1 (breathed in), and look turns the head in degrees.
    // Breathing in straightens the spine, lifts the chest and raises the hips by 4 mm.
    auto breath = [](float in, float look) {
        Pose p = stand();
        p.set(Spine, 1.0f - in)
            .set(Chest, -1.5f * in)
            .set(Neck, 0.5f * in)
            .set(Head, 2.0f * (1.0f - in), look);
        // Added to the arm roll from stand, so a full breath moves the arms from 9 to 10.5 degrees
        // away from the body.
        p.add(LeftUpperArm, 0, 0, -1.5f * in).add(RightUpperArm, 0, 0, 1.5f * in);
        p.hips.y -= 0.004f * (1.0f - in);
        return p;
    };
    // Two breaths per loop, while the head wanders once through 6, 8 and -3 degrees. It starts and
    // ends at breath(0, 0) so the loop closes.
    return clip("MechanicIdle", 3.0f, true,
                {{0.0f, breath(0, 0)},
                 {0.75f, breath(1, 6)},
                 {1.5f, breath(0, 8)},
                 {2.25f, breath(1, -3)},
                 {3.0f, breath(0, 0)}});
}

// One walking phase; `mirror` swaps the sides. At `contact` the leading
// (left) heel strikes; at `passing` the trailing leg swings under the body.
Pose walkPose(bool passing, bool mirror) {
    Pose p = stand();
    const Joint lead[3] = {mirror ? RightUpperLeg : LeftUpperLeg, mirror ? RightLowerLeg : LeftLowerLeg,
                           mirror ? RightFoot : LeftFoot};
    const Joint trail[3] = {mirror ? LeftUpperLeg : RightUpperLeg, mirror ? LeftLowerLeg : RightLowerLeg,
                            mirror ? LeftFoot : RightFoot};
    // The arm that swings forward is the one opposite the leading leg.
    const Joint armFront[2] = {mirror ? LeftUpperArm : RightUpperArm, mirror ? LeftLowerArm : RightLowerArm};
    const Joint armBack[2] = {mirror ? RightUpperArm : LeftUpperArm, mirror ? RightLowerArm : LeftLowerArm};
    const float side = mirror ? -1.0f : 1.0f;  // roll sign of the forward arm
    if (!passing) {
        // Pitches add up along the leg. The leading foot ends at -25 + 5 + 10 = -10 degrees, toes
        // up for the heel strike; the trailing one at 22 + 15 - 12 = 25, toes down as it pushes
        // off.
        p.set(lead[0], -25).set(lead[1], 5).set(lead[2], 10);
        p.set(trail[0], 22).set(trail[1], 15).set(trail[2], -12);
        p.set(armFront[0], -22, 0, side * 9).set(armFront[1], -28);
        p.set(armBack[0], 22, 0, -side * 9).set(armBack[1], -10);
        // Hips and chest turn opposite ways, the hips with the leading leg and the chest with the
        // forward arm.
        p.set(Hips, 0, side * 4).set(Chest, 0, -side * 6);
        // The body is lowest here and 2.5 cm higher when passing, which gives the walk its bob.
        p.hips.y = kMechanicHipsHeight - 0.015f;
    } else {
        // The leading leg now carries the body with its foot level (0 + 5 - 5 = 0), while the 48
        // degree knee bend lifts the other foot clear of the floor.
        p.set(lead[0], 0).set(lead[1], 5).set(lead[2], -5);
        p.set(trail[0], -12).set(trail[1], 48).set(trail[2], -18);
        p.set(armFront[0], -4, 0, side * 9).set(armFront[1], -18);
        p.set(armBack[0], 4, 0, -side * 9).set(armBack[1], -14);
        p.hips.y = kMechanicHipsHeight + 0.01f;
    }
    p.set(Spine, 3);
    return p;
}

std::shared_ptr<ww::MotionClip> walkClip() {
    // Contact and passing for one side, then both mirrored, then the first pose again: two steps
    // in one second. The root speed has to fit the stride of walkPose, or the feet slide;
    // lengthening the step or the clip means checking both.
    return clip("MechanicWalk", 1.0f, true,
                {{0.0f, walkPose(false, false)},
                 {0.25f, walkPose(true, false)},
                 {0.5f, walkPose(false, true)},
                 {0.75f, walkPose(true, true)},
                 {1.0f, walkPose(false, false)}},
                kMechanicWalkSpeed);
}

// A jump taken from a walk: the body is thrown up, so the legs tuck.
Keys jumpKeys() {
    // Arms thrown up and toes pointed down for the push off.
    Pose takeOff = stand();
    takeOff.set(LeftUpperArm, -150, 0, -10).set(RightUpperArm, -150, 0, 10);
    takeOff.set(LeftLowerArm, -15).set(RightLowerArm, -15).set(Spine, -6).set(Head, -8);
    takeOff.set(LeftFoot, 30).set(RightFoot, 30);

    // Held from 0.4 to 0.65 s. The legs bend by different amounts so the two sides don't look
    // identical.
    Pose tuck = stand();
    tuck.set(LeftUpperArm, -120, 0, -25).set(RightUpperArm, -120, 0, 25);
    tuck.set(LeftLowerArm, -35).set(RightLowerArm, -35).set(Spine, 8);
    tuck.set(LeftUpperLeg, -65).set(LeftLowerLeg, 95).set(LeftFoot, -10);
    tuck.set(RightUpperLeg, -50).set(RightLowerLeg, 80).set(RightFoot, -10);

    Pose reach = stand();
    reach.set(LeftUpperArm, -45, 0, -30).set(RightUpperArm, -45, 0, 30);
    reach.set(LeftLowerArm, -25).set(RightLowerArm, -25).set(Spine, 5);
    reach.set(LeftUpperLeg, -22).set(LeftLowerLeg, 30).set(LeftFoot, -8);
    reach.set(RightUpperLeg, -18).set(RightLowerLeg, 26).set(RightFoot, -8);

    // The clip ends in this slight crouch, not standing; the transition out of the jump state
    // straightens the body. squat comes before the arm and spine settings and touches only the
    // legs and hips height.
    Pose land = stand();
    squat(land, 0.06f);
    land.set(LeftUpperArm, -25, 0, -15).set(RightUpperArm, -25, 0, 15).set(Spine, 10);

    return {{0.0f, stand()}, {0.12f, takeOff}, {0.4f, tuck}, {0.65f, tuck}, {0.85f, reach}, {1.0f, land}};
}

// A jump pressed while standing gives no lift: a springy bounce on the spot,
// feet staying on the floor.
Keys bounceKeys() {
    // Hips 9 cm down with the feet planted, arms swung back to gather force.
    Pose dip = stand();
    squat(dip, 0.09f);
    dip.set(LeftUpperArm, 25, 0, -12).set(RightUpperArm, 25, 0, 12).set(Spine, 12).set(Head, 6);

    Pose stretch = stand();
    stretch.set(LeftUpperArm, -160, 0, -14).set(RightUpperArm, -160, 0, 14);
    stretch.set(LeftLowerArm, -10).set(RightLowerArm, -10).set(Spine, -5).set(Head, -10);
    stretch.set(LeftFoot, 18).set(RightFoot, 18);  // up on the toes
    // Raises the hips to match the pitched feet, so the toes stay near the floor while the heels
    // lift.
    stretch.hips.y += 0.06f;

    Pose settle = stand();
    squat(settle, 0.04f);
    settle.set(LeftUpperArm, -20, 0, -14).set(RightUpperArm, -20, 0, 14).set(Spine, 6);

    // Lasts 1 second, like the forward jump, because the two are blended within one state. The
    // peak is held from 0.38 to 0.52 s.
    return {{0.0f, stand()},  {0.15f, dip},    {0.38f, stretch},
            {0.52f, stretch}, {0.75f, settle}, {1.0f, stand()}};
}

std::shared_ptr<ww::MotionClip> flyClip() {
    // Starts from an empty pose rather than stand. The right arm reaches overhead and the left
    // trails. The hips keep zero rotation, so the clip itself doesn't tip the body forward.
    auto pose = [](float sway) {
        Pose p;
        p.set(RightUpperArm, -172, 0, 4).set(RightLowerArm, -4).set(RightHand, 10);
        p.set(LeftUpperArm, 12 + 6 * sway, 0, -18).set(LeftLowerArm, -35 - 8 * sway);
        p.set(Spine, -4).set(Chest, -4).set(Neck, -20).set(Head, -40);
        p.set(LeftUpperLeg, 4 + 4 * sway).set(LeftLowerLeg, 8).set(LeftFoot, 45);
        p.set(RightUpperLeg, 10 - 4 * sway).set(RightLowerLeg, 38 + 6 * sway).set(RightFoot, 45);
        p.hips.y += 0.01f * sway;
        return p;
    };
    // sway goes from 0 to 1 and back, so the loop closes. It moves the left arm and both legs by a
    // few degrees, with the legs in opposite directions.
    return clip("MechanicFly", 2.0f, true, {{0.0f, pose(0)}, {1.0f, pose(1)}, {2.0f, pose(0)}});
}

std::shared_ptr<ww::MotionClip> pickUpClip() {
    // The left hand reaches up for the tool while the head turns and tilts after it.
    Pose reach = stand();
    reach.set(LeftUpperArm, -135, 12, -6).set(LeftLowerArm, -12).set(LeftHand, 15);
    reach.set(RightUpperArm, 8, 0, 12).set(Spine, 6).set(Chest, -4).set(Head, -18, -8);
    reach.set(LeftFoot, 0).set(RightFoot, 0);

    // Copies the reach and changes just the left forearm and hand, so the rest of the body holds
    // still while gripping.
    Pose grip = reach;
    grip.set(LeftHand, 30).set(LeftLowerArm, -20);

    // Both forearms come together in front of the chest so the tool can change from the left hand
    // to the right.
    Pose pass = stand();
    pass.set(LeftUpperArm, -45, 30).set(LeftLowerArm, -85).set(LeftHand, 10);
    pass.set(RightUpperArm, -40, -25).set(RightLowerArm, -80).set(RightHand, 10);
    pass.set(Head, 14).set(Spine, 4);

    Pose hold = stand();
    hold.set(RightUpperArm, -18, 0, 8).set(RightLowerArm, -50).set(Head, 6);

    Pose done = stand();
    done.set(RightLowerArm, -35);

    // The later keys use the same constants as the events below, so the switch to the right hand
    // falls on the pass pose. The constants must stay in this order and above 0.6 s, or the keys
    // are no longer in time order.
    auto c = clip("MechanicPickUp", kPickUpLength, false,
                  {{0.0f, stand()},
                   {0.45f, reach},
                   {0.6f, grip},
                   {kSwitchToRightTime, pass},
                   {kPickUpResetTime, hold},
                   {kPickUpLength, done}});
    // Listeners receive these names as strings, so the exact spelling and case matter, including
    // the mixed capitals.
    c->addEvent(kPickingUpTime, "PickingUp");
    c->addEvent(kSwitchToLeftTime, "switchToLeft");
    c->addEvent(kSwitchToRightTime, "switchToRight");
    c->addEvent(kPickUpResetTime, "pickUp");
    c->addEvent(kPickedUpTime, "PickedUp");
    return c;
}

// ---- tool work ----
// The car stands in front of the mechanic; every tool is in the right hand.

std::vector<ww::AnimatorBlendPoint> wheelRepair() {
    Pose hold = stand();
    // kneel sets the legs and hips height only, so the trunk and arms can be posed freely
    // afterwards.
    kneel(hold);
    hold.set(Spine, 14).set(Chest, 14).set(Neck, -8).set(Head, -6);
    hold.set(RightUpperArm, -60, -10, 6).set(RightLowerArm, -55).set(RightHand, 0);
    hold.set(LeftUpperArm, -55, 18, -4).set(LeftLowerArm, -62).set(LeftHand, 0, 20);

    // The impact gun hammers: a fast tremor through arm and chest.
    Keys rattle;
    // Eleven keys 0.1 s apart flip the sign each time, giving five shakes per second. Keys 0 and
    // 10 are both even and so equal, which closes the loop; an odd last index would make it jerk.
    for (int k = 0; k <= 10; ++k) {
        Pose p = hold;
        const float s = (k % 2 == 0) ? 1.0f : -1.0f;
        p.add(RightLowerArm, 3 * s).add(Chest, 1 * s).add(RightHand, 0, 8 * s).add(LeftLowerArm, 2 * s);
        rattle.emplace_back(0.1f * k, p);
    }

    Pose done = stand();
    done.set(RightUpperArm, -12, 0, 10).set(RightLowerArm, -35);
    // The left thumb goes up because the right hand still holds the gun. It replaces the left arm
    // from stand.
    thumbUpLeft(done);
    done.set(Chest, -3).set(Head, 4);

    auto holdClip = held("WheelRepairHold", 1.0f, hold);
    auto work = clip("WheelRepairWork", 1.0f, true, rattle);
    // The first number of each pair is a value of the tool's float parameter. Giving the same clip
    // at 0.0 and 0.4 keeps the hold steady up to 0.4, and work likewise from 0.6 to 0.7; the pose
    // changes over in the gaps.
    return {{0.0f, holdClip},
            {0.4f, holdClip},
            {0.6f, work},
            {0.7f, work},
            {1.0f, held("WheelRepairDone", 1.0f, done)}};
}

std::vector<ww::AnimatorBlendPoint> painting() {
    Pose ready = stand();
    ready.set(RightUpperArm, -60, -5, 8).set(RightLowerArm, -40).set(RightHand, 10);
    ready.set(LeftUpperArm, -20, 0, -12).set(LeftLowerArm, -50).set(Head, 6);

    // Sweeping the spray across the panel, left to right and back.
    auto sweep = [&](float across, float height) {
        Pose p = stand();
        p.set(RightUpperArm, -82 + 6 * height, -across * 12, 6).set(RightLowerArm, -15).set(RightHand, 5);
        p.set(LeftUpperArm, -20, 0, -12).set(LeftLowerArm, -50);
        p.set(Chest, 2, across * 16).set(Spine, 3, across * 6).set(Head, 6, across * 10);
        return p;
    };
    // The two inputs peak a quarter of the loop apart, so the hand travels round a closed path and
    // doesn't retrace one line.
    auto spray = clip("PaintingSpray", 2.0f, true,
                      {{0.0f, sweep(-1, 0)},
                       {0.5f, sweep(0, 1)},
                       {1.0f, sweep(1, 0)},
                       {1.5f, sweep(0, -1)},
                       {2.0f, sweep(-1, 0)}});

    Pose done = stand();
    done.set(RightUpperArm, -10, 0, 10).set(RightLowerArm, -35).set(Spine, -5).set(Head, -6);
    done.set(LeftUpperArm, 10, 0, -30).set(LeftLowerArm, -60);

    // The held poses last 2 seconds like the spray clip, so the three blend points share one
    // length.
    return {
        {0.0f, held("PaintingReady", 2.0f, ready)}, {0.5f, spray}, {1.0f, held("PaintingDone", 2.0f, done)}};
}

std::vector<ww::AnimatorBlendPoint> denting() {
    // raise is 1 with the hammer drawn back and 0 at the blow. The upper arm goes from -120 to -60
    // degrees and the forearm from -80 to -20, while the left arm stays still on the panel.
    auto stance = [](float raise) {
        Pose p = stand();
        p.set(Spine, 10).set(Head, 8);
        p.set(LeftUpperArm, -58, 12, -4).set(LeftLowerArm, -22).set(LeftHand, -20);
        p.set(RightUpperArm, -60 - 60 * raise, -6, 14).set(RightLowerArm, -20 - 60 * raise);
        p.set(Chest, 4 - 6 * raise);
        return p;
    };
    // Waiting with the hammer partly raised: upper arm at -102, forearm at -62 degrees.
    Pose ready = stance(0.7f);
    // Two blows per loop. Each falls in 0.15 s, rebounds halfway in 0.1 s and takes another 0.25 s
    // to rise, and this uneven timing makes the blow look hard.
    auto hammering = clip("DentingHammer", 1.0f, true,
                          {{0.0f, stance(1.0f)},
                           {0.15f, stance(0.0f)},
                           {0.25f, stance(0.5f)},
                           {0.5f, stance(1.0f)},
                           {0.65f, stance(0.0f)},
                           {0.75f, stance(0.5f)},
                           {1.0f, stance(1.0f)}});

    Pose done = stand();
    done.set(RightUpperArm, -35, 0, 25).set(RightLowerArm, -135).set(RightHand, -20);
    done.set(LeftUpperArm, -50, 10, -4).set(LeftLowerArm, -20).set(Head, 10, -6);

    return {{0.0f, held("DentingReady", 1.0f, ready)},
            {0.5f, hammering},
            {1.0f, held("DentingDone", 1.0f, done)}};
}

std::vector<ww::AnimatorBlendPoint> stickering() {
    // Both hands press forward, and the inputs move the right hand round a small circle: up to 8
    // degrees in pitch and yaw about the centre pose.
    auto press = [](float circleX, float circleY) {
        Pose p = stand();
        p.set(Spine, 8).set(Head, 8);
        p.set(LeftUpperArm, -75, 16, -4).set(LeftLowerArm, -22).set(LeftHand, -25);
        p.set(RightUpperArm, -75 + 8 * circleY, -16 + 8 * circleX, 4).set(RightLowerArm, -22 + 4 * circleY);
        p.set(RightHand, -25);
        return p;
    };
    // Quarter-circle steps, one full rub per second. The hold below uses press(0, 0), the circle's
    // centre, so blending into the rub widens the movement gradually.
    auto rub = clip("StickeringRub", 1.0f, true,
                    {{0.0f, press(1, 0)},
                     {0.25f, press(0, 1)},
                     {0.5f, press(-1, 0)},
                     {0.75f, press(0, -1)},
                     {1.0f, press(1, 0)}});

    Pose done = stand();
    thumbUpRight(done);
    done.set(Spine, -6).set(Head, -6).set(LeftUpperArm, 6, 0, -14);

    // These points run from 0 to 2, while the other tools end at 1. The parameter must reach 2
    // here before the done pose shows fully.
    return {{0.0f, held("StickeringHold", 1.0f, press(0, 0))},
            {1.0f, rub},
            {2.0f, held("StickeringDone", 1.0f, done)}};
}

std::vector<ww::AnimatorBlendPoint> engineRepair() {
    // turn moves the right forearm from -20 to -55 degrees and twists the hand by 20, for one
    // ratchet stroke.
    auto lean = [](float turn) {
        Pose p = stand();
        p.set(Spine, 22).set(Chest, 18).set(Neck, 8).set(Head, 4);
        p.set(LeftUpperArm, -72, 12, -6).set(LeftLowerArm, -22).set(LeftHand, -20);
        p.set(RightUpperArm, -72, -10, 6).set(RightLowerArm, -20 - 35 * turn).set(RightHand, 0, 20 * turn);
        // Sets the chest a second time, now with yaw. The pitch of 18 has to be repeated because
        // set replaces all three angles.
        p.set(Chest, 18, 3 * turn);
        return p;
    };
    // Two strokes forward and back per loop, starting and ending in the pose that the lean hold
    // uses.
    auto ratchet =
        clip("EngineRepairWork", 1.0f, true,
             {{0.0f, lean(0)}, {0.25f, lean(1)}, {0.5f, lean(0)}, {0.75f, lean(1)}, {1.0f, lean(0)}});

    Pose done = stand();
    done.set(LeftUpperArm, -100, 30, -10).set(LeftLowerArm, -110).set(LeftHand, 0, 40);
    done.set(RightUpperArm, -10, 0, 10).set(RightLowerArm, -30).set(Head, -5);

    return {{0.0f, held("EngineRepairLean", 1.0f, lean(0))},
            {0.5f, ratchet},
            {1.0f, held("EngineRepairDone", 1.0f, done)}};
}

std::vector<ww::AnimatorBlendPoint> lightRepair() {
    auto crouch = [](float twist) {
        Pose p = stand();
        // Lowers the hips by 18 cm with both feet flat. Must follow stand; the trunk and arm
        // settings after it leave the legs alone.
        squat(p, 0.18f);
        p.set(Spine, 15).set(Chest, 10).set(Head, 10);
        p.set(LeftUpperArm, -65, 12, -4).set(LeftLowerArm, -25).set(LeftHand, -15);
        // The hand's yaw of up to 35 degrees does the screwing, with a slight movement of the
        // forearm.
        p.set(RightUpperArm, -65, -8, 4).set(RightLowerArm, -25 - 3 * twist).set(RightHand, 0, 35 * twist);
        return p;
    };
    auto screw = clip(
        "LightRepairWork", 1.0f, true,
        {{0.0f, crouch(0)}, {0.25f, crouch(1)}, {0.5f, crouch(0)}, {0.75f, crouch(1)}, {1.0f, crouch(0)}});

    // Starts from stand, so the mechanic rises out of the crouch as the parameter goes from 0.5 to
    // 1.
    Pose done = stand();
    thumbUpRight(done);
    done.set(Head, 5);

    return {{0.0f, held("LightRepairHold", 1.0f, crouch(0))},
            {0.5f, screw},
            {1.0f, held("LightRepairDone", 1.0f, done)}};
}

}  // namespace

MechanicClips makeMechanicClips() {
    MechanicClips c;
    c.idle = idleClip();
    c.walk = walkClip();
    // A standing jump has no root speed, while the forward one keeps walking speed, so jumping
    // while walking doesn't stop the mechanic.
    c.jump = clip("MechanicJump", 1.0f, false, bounceKeys());
    c.jumpForward = clip("MechanicJumpForward", 1.0f, false, jumpKeys(), kMechanicWalkSpeed);
    c.fly = flyClip();
    c.pickUp = pickUpClip();
    // Must follow the order of kMechanicTools, because addStates pairs the two by index. Swapping
    // entries would give a tool another tool's motion.
    c.tools = {wheelRepair(), painting(), denting(), stickering(), engineRepair(), lightRepair()};
    return c;
}

namespace {

void addParameters(ww::AnimatorController* c) {
    c->addFloat("Speed");
    // Playback rate of the walk, and so of the root motion that moves the mechanic.
    c->addFloat(std::string(kStrideParameter), 1.0f);
    c->addFloat("H");
    c->addFloat("V");
    c->addBool("Jump");
    c->addBool("Fly");
    c->addBool("Grounded");
    c->addBool("PickUp");
    // Each tool has its own pair: the float chooses the place in its blend, the bool starts the
    // state and keeps it going.
    for (const MechanicTool& t : kMechanicTools) {
        c->addFloat(std::string(t.floatParameter));
        c->addBool(std::string(t.boolParameter));
    }
}

void addStates(ww::AnimatorController* c, const MechanicClips& clips) {
    using namespace mechanic_state;
    c->addState({.name = std::string(idle), .clip = clips.idle});
    c->addState(
        {.name = std::string(walk), .clip = clips.walk, .speedParameter = std::string(kStrideParameter)});
    // Speed mixes the two jumps: 0 gives the bounce, twice the walk threshold or more the forward
    // jump, and the threshold itself an even mix, root speed included.
    c->addState({.name = std::string(jump),
                 .blendParameter = "Speed",
                 .blend = {{0.0f, clips.jump}, {2.0f * kWalkThreshold, clips.jumpForward}}});
    c->addState({.name = std::string(fly), .clip = clips.fly});
    c->addState({.name = std::string(pickUp), .clip = clips.pickUp});
    // Reads clips.tools with the table's index, so there must be an entry for each tool.
    for (std::size_t i = 0; i < kMechanicTools.size(); ++i)
        c->addState({.name = std::string(kMechanicTools[i].state),
                     .blendParameter = std::string(kMechanicTools[i].floatParameter),
                     .blend = clips.tools[i]});
}

// What may start from the free-moving state `from`, most binding first: a
// repair, taking a tool, flight, a jump.
void addInterruptions(ww::AnimatorController* c, std::string_view from, bool toFly, bool toJump) {
    using namespace mechanic_state;
    // No exit time is set, so a repair can cut in at any point of the current clip. If several
    // tool bools are true, the earlier tool in the table wins.
    for (const MechanicTool& t : kMechanicTools)
        c->addTransition({.from = std::string(from),
                          .to = std::string(t.state),
                          .conditions = {Cond::isTrue(std::string(t.boolParameter))},
                          .duration = 0.25f});
    c->addTransition({.from = std::string(from),
                      .to = std::string(pickUp),
                      .conditions = {Cond::isTrue("PickUp")},
                      .duration = 0.2f});
    // Switched off for the fly state itself, and toJump for both jump and fly, so neither restarts
    // from its own trigger.
    if (toFly)
        c->addTransition({.from = std::string(from),
                          .to = std::string(fly),
                          .conditions = {Cond::isTrue("Fly")},
                          .duration = 0.3f});
    if (toJump)
        c->addTransition({.from = std::string(from),
                          .to = std::string(jump),
                          .conditions = {Cond::isTrue("Jump")},
                          .duration = 0.1f});
}

// The transitions, in the order the controller tries them.
void addTransitions(ww::AnimatorController* c) {
    using namespace mechanic_state;
    // Interruptions go in before the change to walking, so a jump or repair requested while Speed
    // rises is tried first.
    addInterruptions(c, idle, true, true);
    c->addTransition({.from = std::string(idle),
                      .to = std::string(walk),
                      .conditions = {Cond::greater("Speed", kWalkThreshold)},
                      .duration = 0.1f});

    addInterruptions(c, walk, true, true);
    c->addTransition({.from = std::string(walk),
                      .to = std::string(idle),
                      .conditions = {Cond::less("Speed", kWalkThreshold)},
                      .duration = 0.12f});

    // A jump can be cut short by a repair, a pick-up or flight, but not by another jump.
    addInterruptions(c, jump, true, false);
    // Waits for the end of the clip. It has to come before the unconditional change to idle below,
    // which would otherwise win and make a moving mechanic stop for a moment after landing.
    c->addTransition({.from = std::string(jump),
                      .to = std::string(walk),
                      .conditions = {Cond::greater("Speed", kWalkThreshold)},
                      .exitTime = 1.0f,
                      .duration = 0.2f});
    c->addTransition(
        {.from = std::string(jump), .to = std::string(idle), .exitTime = 1.0f, .duration = 0.2f});

    addInterruptions(c, fly, false, false);
    // Flight goes back through idle even when moving; from there Speed can start the walk.
    c->addTransition({.from = std::string(fly),
                      .to = std::string(idle),
                      .conditions = {Cond::isFalse("Fly")},
                      .duration = 0.3f});

    // If PickUp is still true when the clip ends, it plays again for the next tool. Clear the bool
    // before then for a single pick-up. There are no interruptions from this state, so taking a
    // tool runs to its end.
    c->addTransition({.from = std::string(pickUp),
                      .to = std::string(pickUp),
                      .conditions = {Cond::isTrue("PickUp")},
                      .exitTime = 1.0f,
                      .duration = 0.2f,
                      .canTransitionToSelf = true});
    c->addTransition(
        {.from = std::string(pickUp), .to = std::string(idle), .exitTime = 1.0f, .duration = 0.25f});

    // A repair ends when its bool turns false and not before, whatever the blend parameter says.
    // Other inputs wait until idle is reached.
    for (const MechanicTool& t : kMechanicTools)
        c->addTransition({.from = std::string(t.state),
                          .to = std::string(idle),
                          .conditions = {Cond::isFalse(std::string(t.boolParameter))},
                          .duration = 0.35f});
}

}  // namespace

ww::AnimatorControllerPtr makeMechanicController(const MechanicClips& clips) {
    auto c = std::make_shared<ww::AnimatorController>("Mechanic");
    // Parameters come first, then the states that name them, then the transitions that name both.
    addParameters(c.get());
    addStates(c.get(), clips);
    addTransitions(c.get());
    return c;
}

// Builds a fresh set of clips on each call. To give several mechanics the same clips, make them
// once and use the other overload.
ww::AnimatorControllerPtr makeMechanicController() { return makeMechanicController(makeMechanicClips()); }

ww::Animator& addMechanicAnimator(ww::SceneObject& mechanic, ww::AnimatorControllerPtr controller) {
    auto& a = mechanic.addComponent<ww::Animator>();
    a.controller = std::move(controller);
    // Lets the root velocity of the walk and forward jump move the mechanic. Without it those
    // clips would play on the spot.
    a.applyRootMotion = true;
    return a;
}

}  // namespace art
