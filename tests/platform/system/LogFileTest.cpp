#include "platform/system/Debug.h"
#include "platform/system/LogFile.h"
#include "platform/system/MessageBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Starts the body in a child process with its standard error in the file;
// the child ends as the body ends it, else with 0.
template <class Body>
pid_t startChild(const fs::path& errors, Body&& body)
{
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) {
            _exit(120);
        }
        body();
        _exit(0);
    }
    return child;
}

// The same, waiting for its end: its wait status.
template <class Body>
int inAChild(const fs::path& errors, Body&& body)
{
    int status = -1;
    waitpid(startChild(errors, body), &status, 0);
    return status;
}

// A state folder of the test's own, named by XDG_STATE_HOME, and HOME pointing
// at a folder of its own too; both are restored afterwards.
class LogFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/log-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mRoot = pattern;
        for (const char* name : {"XDG_STATE_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            mSaved.emplace_back(name, value ? value : "");
        }
        setenv("XDG_STATE_HOME", (mRoot / "state").c_str(), 1);
        setenv("HOME", (mRoot / "home").c_str(), 1);
    }

    void TearDown() override
    {
        platform::closeLogFile();
        for (const auto& [name, value] : mSaved) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        fs::remove_all(mRoot);
    }

    fs::path logs() const { return mRoot / "state" / "tarvik"; }

    std::set<std::string> names(const fs::path& folder) const
    {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder)) {
            out.insert(entry.path().filename().string());
        }
        return out;
    }

    fs::path mRoot;
    std::vector<std::pair<std::string, std::string>> mSaved;
};

TEST_F(LogFileTest, EveryLineOfTheRunReachesItsFileAndAFatalBoxNamesIt)
{
    EXPECT_EQ(platform::logFilePath(), nullptr);
    ASSERT_TRUE(platform::openLogFile());
    const fs::path path = platform::logFilePath();
    EXPECT_EQ(path.parent_path(), logs());
    EXPECT_EQ(fs::status(logs()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    testing::internal::CaptureStderr();
    platform::debugOutput("FileIO : can't open file!\n");
    platform::showMessageBox("Critical Error!", "Manager.cpp:31 : oops", platform::MessageIcon::Error);
    platform::showMessageBox("note", "nothing fatal", platform::MessageIcon::Information);
    const std::string shown = testing::internal::GetCapturedStderr();
    const std::string named = reinterpret_cast<const char*>(u8"ログ: ") + path.string();
    EXPECT_NE(shown.find("[Critical Error!] Manager.cpp:31 : oops\n" + named + "\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("nothing fatal\n" + named), std::string::npos) << shown;
    // The file holds what standard error got, line for line.
    EXPECT_EQ(contents(path), shown);

    platform::closeLogFile();
    EXPECT_EQ(platform::logFilePath(), nullptr);
    platform::debugOutput("after the close\n");
    EXPECT_EQ(contents(path), shown);
}

// The folder is outside input: of what stands there, only the logs' own
// regular files count and go, the least recently written first, so that this
// run's file and the four written last before it stay, whatever time their
// names carry (a clock once set ahead names a run after every later one). A
// file written while the clock stood ahead has a write time still to come:
// it goes first, and the runs written since stay.
TEST_F(LogFileTest, TheRunsWrittenLastStayAndNothingElseInTheFolderIsTouched)
{
    fs::create_directories(logs());
    const std::time_t now = std::time(nullptr);
    // Names and how many hours ago each was last written (below 0: ahead).
    const std::pair<std::string, int> runs[] = {
        {"game-20991231-235959-1.log", -70}, {"game-20261210-120000-1.log", 1}, {"game-20261211-120000-1.log", 2},
        {"game-20261212-120000-1.log", 30}, {"game-20261213-120000-1.log", 3}, {"game-20261214-120000-1.log", 50},
        {"game-20261215-120000-1.log", 4},  {"game-20261216-120000-1.log", 40},
    };
    for (const auto& [name, hours] : runs) {
        std::ofstream(logs() / name) << name;
        const timespec written[2] = {{now, 0}, {now - hours * 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (logs() / name).c_str(), written, 0), 0) << name;
    }
    std::ofstream(mRoot / "outside.txt") << "kept";
    fs::create_symlink(mRoot / "outside.txt", logs() / "game-20261201-000000-1.log");
    fs::create_directory(logs() / "game-20261202-000000-1.log");
    std::ofstream(logs() / "notes.txt") << "kept";

    ASSERT_TRUE(platform::openLogFile());
    std::set<std::string> expected = {"game-20261201-000000-1.log", "game-20261202-000000-1.log", "notes.txt",
                                      "game-20261210-120000-1.log", "game-20261211-120000-1.log",
                                      "game-20261213-120000-1.log", "game-20261215-120000-1.log",
                                      fs::path(platform::logFilePath()).filename().string()};
    EXPECT_EQ(names(logs()), expected);
    EXPECT_EQ(contents(mRoot / "outside.txt"), "kept");
}

TEST_F(LogFileTest, WithoutAStateFolderTheLogGoesUnderHomeOrNowhere)
{
    // A relative XDG_STATE_HOME is ignored, as the convention has it.
    setenv("XDG_STATE_HOME", "relative/state", 1);
    ASSERT_TRUE(platform::openLogFile());
    EXPECT_EQ(fs::path(platform::logFilePath()).parent_path(), mRoot / "home" / ".local" / "state" / "tarvik");
    platform::closeLogFile();

    // A file where the folder should be: no log, one line, and output goes on.
    setenv("XDG_STATE_HOME", (mRoot / "blocked").c_str(), 1);
    std::ofstream(mRoot / "blocked") << "a file";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(platform::openLogFile());
    platform::debugOutput("still said\n");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Log : " + (mRoot / "blocked" / "tarvik").string() +
                        " cannot be made a folder: Not a directory; no log file is kept\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("still said\n"), std::string::npos);
    EXPECT_EQ(platform::logFilePath(), nullptr);
}

// A state folder the user may not write in is refused for that cause. The
// superuser passes every permission, so as such the test makes the folder in
// a child that has become nobody.
TEST_F(LogFileTest, AStateFolderThatMayNotBeMadeSaysItIsAPermission)
{
    const fs::path locked = mRoot / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    setenv("XDG_STATE_HOME", (locked / "state").c_str(), 1);
    const int status = inAChild(mRoot / "said.txt", [] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(121);
        }
        _exit(platform::openLogFile() ? 1 : 0);
    });
    fs::permissions(locked, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string said = contents(mRoot / "said.txt");
    EXPECT_NE(said.find("Log : " + (locked / "state" / "tarvik").string() +
                        " cannot be made a folder: Permission denied; no log file is kept\n"),
              std::string::npos)
        << said;
}

// Ordinary lines stop short of the limit: the room left keeps the reason of
// a fatal end that comes after them.
TEST_F(LogFileTest, ARunThatWritesTooMuchStopsItsFileWithALineAndKeepsItsFatalEnd)
{
    ASSERT_TRUE(platform::openLogFile());
    const fs::path path = platform::logFilePath();
    // Eight blocks fill the room of ordinary lines to its last byte.
    const std::string block((platform::kLogFileLimit - platform::kFatalRoom) / 8, 'x');
    for (int i = 0; i < 9; ++i) {
        platform::writeLogFile(block.data(), block.size());
    }
    platform::writeLogFile("late\n", 5);
    testing::internal::CaptureStderr();
    platform::showMessageBox("Critical Error!", "Manager.cpp:31 : the reason", platform::MessageIcon::Error);
    testing::internal::GetCapturedStderr();
    const std::string kept = contents(path);
    EXPECT_LE(kept.size(), platform::kLogFileLimit);
    EXPECT_EQ(kept.find("the log is full"), platform::kLogFileLimit - platform::kFatalRoom);
    EXPECT_EQ(kept.find("late"), std::string::npos);
    const std::string fatal = "[Critical Error!] Manager.cpp:31 : the reason\n" +
                              std::string(reinterpret_cast<const char*>(u8"ログ: ")) + path.string() + "\n";
    ASSERT_GE(kept.size(), fatal.size());
    EXPECT_EQ(kept.substr(kept.size() - fatal.size()), fatal);
}

// A box that shows, through a stand-in for the desktop's dialogs that the
// test controls: a program on the PATH in the name SDL runs for a box on a
// Wayland desktop, which keeps the box's text and waits, as a player who has
// not closed it would, until its caller has ended.
class ShownBoxTest : public LogFileTest {
protected:
    void SetUp() override
    {
        LogFileTest::SetUp();
        fs::create_directories(mRoot / "bin");
        std::ofstream(mRoot / "bin" / "zenity") << "#!/bin/sh\n"
                                                   "printf '%s\\n' \"$@\" > \"$STAND_IN/shown.part\"\n"
                                                   "mv \"$STAND_IN/shown.part\" \"$STAND_IN/shown\"\n"
                                                   "while kill -0 $PPID 2>/dev/null; do sleep 0.05; done\n";
        fs::permissions(mRoot / "bin" / "zenity", fs::perms::owner_all);
    }

    // Waits, a long while at most, for the predicate.
    template <class Predicate>
    static bool eventually(Predicate&& done)
    {
        for (int i = 0; i < 6000; ++i) {
            if (done()) {
                return true;
            }
            usleep(20000);
        }
        return done();
    }
};

TEST_F(ShownBoxTest, AFatalBoxLeavesItsTextBeforeItShowsAndEndsOnATerminationRequest)
{
    const fs::path errors = mRoot / "errors.txt";
    const fs::path shown = mRoot / "shown";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t game = startChild(errors, [&] {
        close(pipeEnds[0]);
        unsetenv("TARVIK_NO_MESSAGE_BOX");
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("DISPLAY");
        setenv("WAYLAND_DISPLAY", "stand-in", 1);
        setenv("STAND_IN", mRoot.c_str(), 1);
        setenv("PATH", ((mRoot / "bin").string() + ":" + std::getenv("PATH")).c_str(), 1);
        // As the game stands when it stops: its log open and SDL's handlers
        // turning a termination request into a quit event.
        if (!platform::openLogFile() || SDL_Init(SDL_INIT_EVENTS) != 0) {
            _exit(121);
        }
        const std::string log = platform::logFilePath();
        ssize_t sent = write(pipeEnds[1], log.c_str(), log.size());
        close(pipeEnds[1]);
        if (sent != static_cast<ssize_t>(log.size()) || !platform::messageBoxesShown()) {
            _exit(122);
        }
        platform::showMessageBox("Critical Error!", "Manager.cpp:31 : the reason", platform::MessageIcon::Error);
        _exit(3);
    });
    close(pipeEnds[1]);
    char buffer[4096];
    std::string log;
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        log.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);

    int status = -1;
    bool reaped = false;
    auto ended = [&] { return reaped || (reaped = waitpid(game, &status, WNOHANG) == game); };
    const bool boxShown = eventually([&] { return fs::exists(shown) || ended(); }) && fs::exists(shown);
    const std::string fatal = "[Critical Error!] Manager.cpp:31 : the reason\n" +
                              std::string(reinterpret_cast<const char*>(u8"ログ: ")) + log + "\n";
    if (boxShown) {
        EXPECT_NE(contents(shown).find("Manager.cpp:31 : the reason"), std::string::npos) << contents(shown);
        EXPECT_NE(contents(log).find(fatal), std::string::npos) << "the log while the box shows: " << contents(log);
        EXPECT_NE(contents(errors).find(fatal), std::string::npos) << "standard error: " << contents(errors);
        kill(game, SIGTERM);
    }
    const bool gone = eventually(ended);
    if (!gone) {
        kill(game, SIGKILL);
        waitpid(game, &status, 0);
    }
    ASSERT_TRUE(boxShown) << "the box never showed; the game's standard error: " << contents(errors);
    EXPECT_TRUE(gone) << "the termination request left the box waiting";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "wait status " << status;
}

} // namespace
