/*
 * Builds a complete troff manual page as one string. The synopsis and the option list are
 * generated from the options passed in, while the sections on file formats, files, environment and
 * exit status are fixed text. manPage drives it: header, options and footer append to one stream
 * in turn, so the order of the calls is the order of the page. Text from the caller goes through
 * escape; fixed text carries its troff escapes by hand.
 */
#include "app/ManPage.h"

#include <sstream>

namespace app {
namespace {

// troff takes a backslash as an escape and a leading dot or quote as a
// request. Every dash of a word that starts with one (an option's name) is
// a minus sign, so the name can be copied from the page; other dashes are
// hyphens.
std::string escape(const std::string& text) {
    std::string out;
    // True from a word's leading dash to the next separator. "--data-dir" becomes "\-\-data\-dir",
    // while "built-in" and "1-3,7" keep plain hyphens because their dashes follow a letter or a
    // digit.
    bool optionWord = false;
    // Starts as a space so that a dash at the very beginning of the text opens an option word, as
    // it does when a bare name like "--frames" is passed.
    char previous = ' ';
    for (char c : text) {
        // The same four characters that end an option word may also come before a new one, so in
        // "-h,--help" the comma closes the first name and the dash after it opens the second.
        if (c == ' ' || c == '(' || c == ',' || c == '"') optionWord = false;
        if (c == '-' && (previous == ' ' || previous == '(' || previous == ',' || previous == '"'))
            optionWord = true;
        // "\e" prints a backslash; passed through unchanged, it would combine with the character
        // after it into a troff escape.
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && optionWord) {
            out += "\\-";
        } else {
            out += c;
        }
        previous = c;
    }
    // "\&" has no width and prints nothing, but it keeps the dot or quote from being the first
    // character of the line. Only the start of the text is checked, which is what matters for a
    // description that begins its own output line.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// "-h,--help" -> each name in bold, separated by commas.
std::string optionNames(const std::string& names) {
    std::string out;
    std::stringstream in(names);
    // "-h,--help" gives "\fB\-h\fP, \fB\-\-help\fP". Names are escaped one at a time, before the
    // font changes are added, since escape would turn the backslashes of "\fB" into printed ones.
    // An empty list gives an empty string.
    for (std::string name; std::getline(in, name, ',');) {
        if (!out.empty()) out += ", ";
        out += "\\fB" + escape(name) + "\\fP";
    }
    return out;
}

// "--frames N" (the long name only): an option as the synopsis shows it,
// its space unbreakable so a line never ends between name and value.
std::string synopsisItem(const ManOption& o) {
    // Takes what follows the last comma, so the long name has to come last: "-h,--help" leaves
    // "--help". Without a comma rfind returns npos, and npos + 1 wraps round to 0, which keeps the
    // whole name.
    std::string item = optionNames(o.names.substr(o.names.rfind(',') + 1));
    if (!o.argument.empty()) item += "\\ \\fI" + escape(o.argument) + "\\fP";
    return item;
}

// Sorts the options into synopsis lines by comparing group headings as text. The headings here
// must match those the command line uses: after a renaming on one side only, the bot's or the
// information options would fall through to the player's line.
void header(std::ostream& out, const std::vector<ManOption>& list, const std::string& version,
            const std::string& date) {
    // The arguments of .TH are title, section, date, source and manual name. Each one containing
    // spaces must stay in quotes, or troff would split it; a version such as "0.1 (git
    // 0123456789ab)" has two.
    out << ".TH WRENCHWORKS 6 \"" << escape(date) << "\" \"Wrenchworks " << escape(version)
        << "\" \"Games\"\n"
        << ".SH NAME\n"
        << "wrenchworks \\- repair cars in a garage, then test\\-drive them\n"
        << ".SH SYNOPSIS\n";
    // One line for a player's run, one for the bot's (which takes the
    // player's options too), one for the information options.
    std::string play, botChoice, bot, info;
    for (const ManOption& o : list) {
        // Has to come before the plain group test, which would also match. The prefix covers both
        // --autoplay and --autoplay-direct; they exclude each other, so they are joined with " | "
        // and later put in braces as a required choice.
        if (o.group == "The autoplay bot" && o.names.starts_with("--autoplay")) {
            botChoice += (botChoice.empty() ? "" : " | ") + synopsisItem(o);
        } else if (o.group == "The autoplay bot") {
            // Each item brings its own leading space because the string is written directly after
            // the closing brace of the choice.
            bot += " [" + synopsisItem(o) + "]";
        } else if (o.group == "Information") {
            // Alternatives without brackets: this form of the command consists of one of them.
            info += (info.empty() ? "" : " | ") + synopsisItem(o);
        } else {
            // Catches every remaining group, so an option under a new heading appears in the
            // player's line by default. The first item has no leading space since it begins an
            // output line.
            play += (play.empty() ? "[" : " [") + synopsisItem(o) + "]";
        }
    }
    // .SY opens a synopsis with the command's name and .YS closes it, so each of the three forms
    // is laid out separately.
    out << ".SY wrenchworks\n"
        << play << "\n.YS\n"
        << ".SY wrenchworks\n{" << botChoice << "}" << bot << " [\\fIoptions\\ above\\fP]\n.YS\n"
        << ".SY wrenchworks\n"
        << info << "\n.YS\n"
        << ".SH DESCRIPTION\n"
        << "Wrenchworks is a single\\-player 3D car\\-mechanic game. Each of the fifteen levels brings a "
           "car\n"
        << "and a list of jobs: wheel repair, painting, dent removal, stickering, engine repair, light\n"
        << "repair and, on some levels, a test drive. Take the right tool from the shelf, walk to the\n"
        << "marker beside the car and hold the tool's button until the job is done, all against a\n"
        << "countdown. Finished levels pay coins, which buy tools in the shop.\n"
        << ".PP\n"
        << "Without options the game opens its window at the splash screen. It plays with the mouse,\n"
        << "the keyboard (W A S D or the arrow keys to walk, E to use a tool, P to pause, F11 for\n"
        << "fullscreen), a gamepad or a touch screen.\n";
}

void options(std::ostream& out, const std::vector<ManOption>& list) {
    out << ".SH OPTIONS\n";
    std::string group;
    for (const ManOption& o : list) {
        // A heading is written whenever the group differs from the previous option's. The list is
        // not sorted here, so options of one group share a single heading only while they stand
        // next to each other.
        if (o.group != group) {
            group = o.group;
            out << ".SS " << escape(group) << "\n";
        }
        // .TP takes the next output line as the tag and the text after it as the indented body.
        // Names and argument must therefore stay on one line, with the line break only before the
        // description.
        out << ".TP\n" << optionNames(o.names);
        if (!o.argument.empty()) out << " \\fI" << escape(o.argument) << "\\fP";
        out << "\n" << escape(o.description) << "\n";
    }
}

// The settings file, with an example, and where the level file is described.
void fileFormats(std::ostream& out) {
    // Nothing here is computed or escaped: new text needs "\-" for a literal minus and must not
    // begin an output line with a dot or a single quote. Between .EX and .EE line breaks are kept,
    // which preserves the layout of the sample. Keys, ranges and action names are typed in, so a
    // change to the settings has to be repeated here.
    out << ".SH SETTINGS FILE\n"
        << "A TOML file; every key has a built\\-in default and a file lists only what it changes.\n"
        << "A file with an unknown table or key, a wrong value, or a key that two actions would use\n"
        << "at the same time is refused with its line and key. A file named by \\fB\\-\\-settings\\fP\n"
        << "then stops the game with status 2; the settings file of FILES instead leaves the game\n"
        << "on its built\\-in settings for that run, with a notice on screen, and stays as it is.\n"
        << ".PP\n"
        << ".EX\n"
        << "[ads]\n"
        << "app_key = \"0123456789abcdef0123456789abcdef0123456789abcdef\"  # 48 hex digits\n"
        << "fill = \"always\"          # \"always\", \"never\", or N: every Nth request\n"
        << "load_delay = 1.5         # seconds from request to loaded\n"
        << "video_seconds = 5\n"
        << "interstitial_seconds = 3\n"
        << "\n"
        << "[web]\n"
        << "privacy_policy = \"https://wrenchworks.example/privacy\"\n"
        << "store_page = \"https://wrenchworks.example/store/wrenchworks\"\n"
        << "more_games = \"https://wrenchworks.example/games\"\n"
        << "\n"
        << "[window]\n"
        << "width = 1280\n"
        << "height = 720\n"
        << "fullscreen = false\n"
        << "\n"
        << "[graphics]\n"
        << "quality = \"auto\"         # \"auto\", \"low\" or \"high\"\n"
        << "\n"
        << "[controls]               # action = SDL key names or gamepad buttons, 1 to 4\n"
        << "walk_forward = [\"W\", \"Up\"]\n"
        << "use_tool = [\"E\", \"Gamepad B\"]\n"
        << "\n"
        << "[accessibility]\n"
        << "timer = \"normal\"         # \"normal\", \"relaxed\" or \"off\"\n"
        << "ui_scale = 100           # 100, 125 or 150 (per cent)\n"
        << "captions = false\n"
        << ".EE\n"
        << ".PP\n"
        << "The actions of \\fB[controls]\\fP: walk_forward, walk_back, walk_left, walk_right, jump,\n"
        << "fly, run, sprint, tool_1 to tool_7, use_tool, confirm, pause, drive_accelerate,\n"
        << "drive_brake, drive_left, drive_right, back_on_track, menu_up, menu_down, menu_left,\n"
        << "menu_right, close_advert, dismiss_notices, fullscreen. Keys are named as SDL names\n"
        << "them (\"W\", \"Return\", \"Left Shift\", \"F11\"); gamepad buttons as \"Gamepad A\" to\n"
        << "\"Gamepad Y\", \"Gamepad Back\", \"Gamepad Start\", \"Gamepad Left Shoulder\", \"Gamepad DPad\n"
        << "Up\" and so on. Choices made in the game's Settings are kept in the saved game and win\n"
        << "over the file until \"Reset to defaults\".\n"
        << ".SH LEVEL FILE\n"
        << "\\fB\\-\\-levels\\fP \\fIFILE\\fP plays the levels of \\fIFILE\\fP instead of the built\\-in "
           "ones: one\n"
        << "\\fB[[level]]\\fP table per level with the keys index, tasksFlow, carNumber, isDamaged,\n"
        << "requiresPaint, isTestDrive, time and objText.\n"
        << ".BR wrenchworks\\-levels (5)\n"
        << "describes each key and its rules.\n";
}

// Where the game keeps the saved game, the log and the settings.
void filesSection(std::ostream& out) {
    // .TP starts an entry and .TQ adds a second tag to it, so the "-wal" and "-shm" files share
    // one description. Paths are given by their XDG variable, never as resolved on the building
    // machine.
    out << ".SH FILES\n"
        << "With \\fB\\-\\-data\\-dir\\fP \\fIDIR\\fP the saved game and the log are both in \\fIDIR\\fP.\n"
        << "A bot's run (\\fB\\-\\-autoplay\\fP, \\fB\\-\\-autoplay\\-direct\\fP) without "
           "\\fB\\-\\-data\\-dir\\fP\n"
        << "keeps everything in memory and writes no file but those its options name.\n"
        << ".TP\n"
        << ".I $XDG_CONFIG_HOME/wrenchworks/settings.toml\n"
        << "The settings file, read when present and \\fB\\-\\-settings\\fP names none (see SETTINGS\n"
        << "FILE). The game never writes it.\n"
        << ".TP\n"
        << ".I $XDG_DATA_HOME/wrenchworks/preferences.sqlite3\n"
        << "The saved game: coins, open levels, unlocks, choices and volumes (SQLite). A file that\n"
        << "cannot be read is renamed aside, never deleted, and the game starts afresh.\n"
        << ".TP\n"
        << ".I $XDG_DATA_HOME/wrenchworks/preferences.sqlite3\\-wal\n"
        << ".TQ\n"
        << ".I $XDG_DATA_HOME/wrenchworks/preferences.sqlite3\\-shm\n"
        << "SQLite's journal of the saved game while the game runs.\n"
        << ".TP\n"
        << ".I $XDG_DATA_HOME/wrenchworks/preferences.sqlite3.lock\n"
        << "Held, with a lock on the saved game itself, while a copy of the game owns the saved game;\n"
        << "a second copy plays without saving.\n"
        << ".TP\n"
        << ".I $XDG_DATA_HOME/wrenchworks/preferences.sqlite3.corrupt\\-DATE\\-TIME\n"
        << "A saved game that could not be read, kept as it was.\n"
        << ".TP\n"
        << ".I $XDG_STATE_HOME/wrenchworks/wrenchworks.log\n"
        << "The diagnostic log, with the random seed of every run; attach it to a bug report. Past\n"
        << "1 MiB it becomes \\fIwrenchworks.1.log\\fP beside it, replacing the one before.\n"
        << ".TP\n"
        << ".I $XDG_STATE_HOME/wrenchworks/wrenchworks.second.log\n"
        << "The log of a second copy running on the same saved game (it rotates to\n"
        << "\\fIwrenchworks.second.1.log\\fP); a second copy never writes the first one's log.\n"
        << ".TP\n"
        << ".I $XDG_DATA_HOME/wrenchworks/wrenchworks.log\n"
        << "Where earlier versions kept the log. The game leaves it there, no longer written, and\n"
        << "the new log names it once.\n"
        << ".TP\n"
        << ".I share/wrenchworks/levels.toml\n"
        << "Under the installation prefix (\\fI/usr\\fP for the package, \\fI/usr/local\\fP by default\n"
        << "from source): the built\\-in levels, a starting point for \\fB\\-\\-levels\\fP. The game itself\n"
        << "reads nothing from there; its levels, fonts, art and sound are built into the executable.\n"
        << ".PP\n"
        << "\\fB\\-\\-screenshot\\fP, \\fB\\-\\-report\\fP and \\fB\\-\\-frame\\-log\\fP write the file "
           "named and\n"
        << "nothing beside it.\n";
}

// The variables read, the exit statuses and the other pages.
void environmentAndExit(std::ostream& out) {
    // The statuses must agree with what the program returns; for instance, main returns 2 for a
    // value it refuses and 0 after printing the help. In .BR lines the arguments alternate between
    // bold and roman, so the space before "(5)" separates the fonts and is not printed.
    out << ".SH ENVIRONMENT\n"
        << ".TP\n"
        << ".B XDG_DATA_HOME\n"
        << "Parent of the saved game's folder; \\fI~/.local/share\\fP when unset.\n"
        << ".TP\n"
        << ".B XDG_STATE_HOME\n"
        << "Parent of the log's folder; \\fI~/.local/state\\fP when unset.\n"
        << ".TP\n"
        << ".B XDG_CONFIG_HOME\n"
        << "Parent of the settings file's folder; \\fI~/.config\\fP when unset.\n"
        << ".PP\n"
        << "A value of these three that is not an absolute path is ignored, as the XDG Base\n"
        << "Directory rules ask.\n"
        << ".TP\n"
        << ".B SDL_VIDEODRIVER\n"
        << "SDL's video driver, e.g. \\fIx11\\fP or \\fIwayland\\fP.\n"
        << ".TP\n"
        << ".B SDL_AUDIODRIVER\n"
        << "SDL's sound driver. When no sound device can be opened the game plays on in silence.\n"
        << ".SH EXIT STATUS\n"
        << ".TP\n"
        << ".B 0\n"
        << "The run ended: the window was closed, \\fB\\-\\-frames\\fP were played, or the game was\n"
        << "stopped with SIGINT or SIGTERM; with \\fB\\-\\-autoplay\\fP or \\fB\\-\\-autoplay\\-direct\\fP,\n"
        << "every level ended as asked (completed, or failed with \\fB\\-\\-idle\\fP). \\fB\\-\\-help\\fP\n"
        << "and \\fB\\-\\-version\\fP also exit 0.\n"
        << ".TP\n"
        << ".B 1\n"
        << "The window or the graphics driver could not be used; the screenshot, the report or the\n"
        << "frame log could not be written; or the bot stopped before its last level, or a level did\n"
        << "not end as asked.\n"
        << ".TP\n"
        << ".B 2\n"
        << "Nothing was played: a wrong option or value, options that do not go together, an\n"
        << "empty or unusable \\fB\\-\\-data\\-dir\\fP, a refused \\fB\\-\\-settings\\fP or level file, or "
           "a\n"
        << "wrong list of levels for the bot.\n"
        << ".SH SEE ALSO\n"
        << ".BR wrenchworks\\-levels (5),\n"
        << ".BR sqlite3 (1)\n";
}

// The sections refer to one another by heading, as in "see SETTINGS FILE" and "the settings file
// of FILES", so renaming a heading means changing those mentions too.
void footer(std::ostream& out) {
    fileFormats(out);
    filesSection(out);
    environmentAndExit(out);
}

}  // namespace

std::string manPage(const std::vector<ManOption>& list, const std::string& version, const std::string& date) {
    std::ostringstream out;
    // Must come first: it writes .TH, which sets up the page before any section heading.
    header(out, list, version, date);
    options(out, list);
    footer(out);
    return out.str();
}

}  // namespace app
