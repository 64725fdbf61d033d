/*
 * Builds the manual page as one troff string. manPage() passes a single stream through header(),
 * options() and footer(), so the call order is the section order. The header and footer are fixed
 * text that already holds troff markup, while strings that come from the caller go through
 * escape() first. optionNames() and argumentName() turn an option's raw command-line strings into
 * the tag line of its entry.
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
    // "--data-dir" becomes "\-\-data\-dir", while the dash in "test-drive" or "1-3" follows a
    // letter or digit outside an option word and stays a plain hyphen. Starting `previous` as a
    // space makes a dash at the very start of the text count as an option's.
    std::string out;
    bool optionWord = false;
    char previous = ' ';
    for (char c : text) {
        // The separator ends the option word before the dash test, so in "--autoplay, but re-run"
        // the last dash is a hyphen again.
        if (c == ' ' || c == '(' || c == ',' || c == '"') optionWord = false;
        if (c == '-' && (previous == ' ' || previous == '(' || previous == ',' || previous == '"'))
            optionWord = true;
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && optionWord) {
            out += "\\-";
        } else {
            out += c;
        }
        previous = c;
    }
    // options() puts a description at the start of an output line, where a leading dot would make
    // troff swallow the line as a request. "\&" prints nothing but moves the dot off the first
    // column.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// "-h,--help" -> each name in bold, separated by commas.
std::string optionNames(const std::string& names) {
    // The bold markup goes on after escape(), which would otherwise turn its backslashes into
    // printed ones. "-h,--help" gives "\fB\-h\fP, \fB\-\-help\fP".
    std::string out;
    std::stringstream in(names);
    for (std::string name; std::getline(in, name, ',');) {
        if (!out.empty()) out += ", ";
        out += "\\fB" + escape(name) + "\\fP";
    }
    return out;
}

// CLI11 appends what the option's checks accept ("INT:POSITIVE"); the
// page names the kind of value only and leaves the rule to the description.
std::string argumentName(const std::string& typeName) { return typeName.substr(0, typeName.find(':')); }

// .TH has to come before any section, since it sets up the page's title and section number. In
// these literals "\\-" is C++ for troff's "\-"; only `version` is escaped, because escaping the
// rest would print its markup.
void header(std::ostream& out, const std::string& version) {
    out << ".TH WRENCHWORKS 6 \"\" \"Wrenchworks " << escape(version) << "\" \"Games\"\n"
        << ".SH NAME\n"
        << "wrenchworks \\- repair cars in a garage, then test\\-drive them\n"
        << ".SH SYNOPSIS\n"
        << ".B wrenchworks\n"
        << "[\\fIoptions\\fP]\n"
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

// After .TP the next line is the tag and what follows is its indented text, so names and argument
// must share one line and the description must start a new one. An option "--frames" with argument
// "N" gets the tag "\fB\-\-frames\fP \fIN\fP".
void options(std::ostream& out, const std::vector<ManOption>& list) {
    out << ".SH OPTIONS\n";
    for (const ManOption& o : list) {
        out << ".TP\n" << optionNames(o.names);
        // Empty for a flag, which then gets no italic part and no trailing space.
        const std::string arg = argumentName(o.argument);
        if (!arg.empty()) out << " \\fI" << escape(arg) << "\\fP";
        out << "\n" << escape(o.description) << "\n";
    }
}

// Literal troff, with the dashes of option names already written as "\-"; new text here needs the
// same escaping by hand.
void footer(std::ostream& out) {
    out << ".SH FILES\n"
        << ".TP\n"
        << ".I $XDG_DATA_HOME/wrenchworks/preferences.sqlite3\n"
        << "The saved game: coins, open levels, unlocks, choices and volumes (SQLite). A file that\n"
        << "cannot be read is renamed aside, never deleted, and the game starts afresh.\n"
        << ".TP\n"
        << ".I $XDG_DATA_HOME/wrenchworks/wrenchworks.log\n"
        << "The diagnostic log, with the random seed of every run; attach it to a bug report.\n"
        << ".TP\n"
        << ".I share/wrenchworks/levels.toml\n"
        << "Under the installation prefix (\\fI/usr\\fP for the package, \\fI/usr/local\\fP by default\n"
        << "from source): the built\\-in levels, a starting point for \\fB\\-\\-levels\\fP. The game itself\n"
        << "reads nothing from there; its levels, fonts, art and sound are built into the executable.\n"
        << ".SH ENVIRONMENT\n"
        << ".TP\n"
        << ".B XDG_DATA_HOME\n"
        << "Parent of the game's data directory when \\fB\\-\\-data\\-dir\\fP is not given;\n"
        << "\\fI~/.local/share\\fP when unset.\n"
        << ".TP\n"
        << ".B SDL_VIDEODRIVER\n"
        << "SDL's video driver, e.g. \\fIx11\\fP or \\fIwayland\\fP.\n"
        << ".TP\n"
        << ".B SDL_AUDIODRIVER\n"
        << "SDL's sound driver. When no sound device can be opened the game plays on in silence.\n"
        << ".SH EXIT STATUS\n"
        << "0 when the run ended normally (and, with \\fB\\-\\-autoplay\\fP, every level was completed);\n"
        << "1 when the window, a screenshot or an autoplayed level failed; 2 for a refused settings or\n"
        << "level file or a wrong \\fB\\-\\-autoplay\\fP list; another non\\-zero status for a wrong "
           "option.\n";
}

}  // namespace

std::string manPage(const std::vector<ManOption>& list, const std::string& version) {
    std::ostringstream out;
    header(out, version);
    options(out, list);
    footer(out);
    return out.str();
}

}  // namespace app
