#include "GameDriver.h"
#include "ShotReference.h"
#include "TitlePlayer.h"

#include "flow/play/PlayState.h"
#include "flow/Sequence.h"
#include "flow/TitleScreen.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/save/SaveDocument.h"
#include "interface/save/SaveMenu.h"
#include "interface/menu/Widget.h"
#include "picture/manager/Manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(TitleScreen, OffersItsRowsWithTheCursorOnNewGame)
{
    GameDriver driver;
    std::vector<std::string> rows;
    int32_t cursor = -1;
    driver.at(3, [&] {
        rows = TitlePlayer::rows();
        cursor = TitlePlayer::title()->cursorId();
    });
    driver.setFrameLimit(4);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_THAT(rows, ElementsAre("開始", "設定", "終了"));
    EXPECT_EQ(cursor, TitleScreen::kNewGame);
}

// The menu shows once the title has run 151 frames, or from the frame after
// button 5 is first held.
TEST(TitleScreen, ShowsTheMenuAfter151FramesOrOnButton5)
{
    for (bool pressed : {false, true}) {
        GameDriver driver;
        std::vector<int32_t> activeFrames;
        driver.everyFrame([&](int) {
            const TitleScreen* title = TitlePlayer::title();
            if (title && title->isActive() && activeFrames.size() < 1) {
                activeFrames.push_back(title->titleFrame());
            }
        });
        if (pressed) {
            driver.press(Buttons::kDecide, 20);
        }
        driver.setFrameLimit(pressed ? 25 : 160);
        EXPECT_EQ(driver.run(), 0);
        // The title's first update is the game's second frame.
        ASSERT_EQ(activeFrames.size(), 1u);
        EXPECT_EQ(activeFrames[0], pressed ? 19 : 151) << (pressed ? "pressed" : "waited");
    }
}

// "終了" ends the game at the end of that frame, with exit 0.
TEST(TitleScreen, ExitRowEndsTheGame)
{
    GameDriver driver;
    TitlePlayer player(driver);
    player.choose(2);
    driver.setFrameLimit(200);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_FALSE(driver.hitFrameLimit());
    EXPECT_EQ(driver.frames(), player.next() - 2) << "the frame of the decision was the last";
}

// "開始" hands a new game over from black, whose start script already reads
// back what it set; button 23 brings a fresh title back once per press,
// however long it is held.
TEST(TitleScreen, StartsANewGameAndReturnsOnButton23)
{
    GameDriver driver;
    const std::string start = driver.readFile(PlayState::kStartScriptPath);
    driver.writeFile(PlayState::kStartScriptPath,
                     start + "\nlet{ name progress; value 7; }\nlet{ name answer; value int(progress)+1; }\n");
    TitlePlayer player(driver);
    player.choose(0);
    const int started = player.next();
    bool newGame = false;
    int32_t answer = 0;
    int32_t fade = 0;
    // The decision's frame hands over; the play state runs from the next.
    driver.at(started - 2, [&] { fade = Picture::Manager::instance()->fadeLevel(); });
    driver.at(started, [&] {
        PlayState* state = Sequence::instance()->runningPlayState();
        newGame = state && !TitlePlayer::title() && ScriptHost::playState() == &state->scriptHost();
        answer = state ? state->variables().integerValue("answer") : -1;
    });
    driver.hold(Buttons::kReturnToTitle, started + 10, 6);
    int freshTitles = 0;
    driver.everyFrame([&](int) {
        const TitleScreen* title = TitlePlayer::title();
        freshTitles += title && title->titleFrame() == 1 ? 1 : 0;
    });
    driver.setFrameLimit(started + 30);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_TRUE(newGame) << "the scripts see the play state that runs";
    EXPECT_EQ(answer, 8) << "the start script read the game it was building";
    EXPECT_EQ(fade, 255) << "the play state starts from black";
    EXPECT_EQ(freshTitles, 2) << "the first title and one more for the held button";
}

// After a quick save, the next title offers "MemoryLoad" second, with the
// cursor on it, and it starts the game from that save.
TEST(TitleScreen, OffersTheInMemorySaveAfterAQuickSave)
{
    GameDriver driver;
    TitlePlayer player(driver);
    player.choose(0);
    const int started = player.next();
    driver.at(started + 2, [&] {
        Sequence* sequence = Sequence::instance();
        sequence->storeMemorySave(*sequence->runningPlayState());
    });
    driver.press(Buttons::kReturnToTitle, started + 4);
    std::vector<std::string> rows;
    int32_t cursor = -1;
    driver.at(started + 6, [&] {
        rows = TitlePlayer::rows();
        cursor = TitlePlayer::title()->cursorId();
    });
    TitlePlayer again(driver, started + 6);
    again.showMenu();
    again.decide();
    bool fromSave = false;
    driver.at(again.next(), [&] {
        const PlayState* state = Sequence::instance()->runningPlayState();
        fromSave = state && state->isLoaded();
    });
    // A game in memory without its field is refused as a save file is: the
    // title stays, and no longer offers it.
    const int loaded = again.next();
    driver.at(loaded + 2, [&] {
        Sequence* sequence = Sequence::instance();
        sequence->runningPlayState()->setSite(nullptr);
        sequence->storeMemorySave(*sequence->runningPlayState());
    });
    driver.press(Buttons::kReturnToTitle, loaded + 4);
    TitlePlayer refused(driver, loaded + 6);
    refused.showMenu();
    refused.decide();
    bool titleStayed = false;
    std::vector<std::string> rowsAfterRefusal;
    int32_t cursorAfterRefusal = -1;
    driver.at(refused.next() + 1, [&] {
        titleStayed = TitlePlayer::title() && !Sequence::instance()->runningPlayState() &&
                      !Sequence::instance()->memorySave();
        if (titleStayed) {
            rowsAfterRefusal = TitlePlayer::rows();
            cursorAfterRefusal = TitlePlayer::title()->cursorId();
        }
    });
    driver.setFrameLimit(refused.next() + 2);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_THAT(rows, ElementsAre("開始", "MemoryLoad", "設定", "終了"));
    EXPECT_EQ(cursor, TitleScreen::kMemoryLoad);
    EXPECT_TRUE(fromSave);
    EXPECT_TRUE(titleStayed);
    EXPECT_THAT(rowsAfterRefusal, ElementsAre("開始", "設定", "終了"));
    EXPECT_EQ(cursorAfterRefusal, TitleScreen::kNewGame);
}

// With saves in the slots the title offers "ロード", its cursor there; the
// dialog hands over only a game that was read: a damaged slot keeps it
// open with its notice. A folder of a slot's name and a save without its
// field list as files that do not read.
TEST(TitleScreen, LoadsOnlyASaveThatReads)
{
    GameDriver driver;
    bool written = false;
    driver.at(3, [&] {
        PlayState state;
        SaveDocument save;
        save.build(state);
        written = save.write(0);
        driver.writeFile("savedata/1.sav", "not a save at all");
        std::filesystem::create_directory(driver.folder() / "savedata" / "2.sav");
        state.setSite(nullptr);
        save.build(state);
        written = written && save.write(3);
    });
    driver.press(Buttons::kReturnToTitle, 5);
    std::vector<std::string> rows;
    int32_t cursor = -1;
    driver.at(6, [&] {
        rows = TitlePlayer::rows();
        cursor = TitlePlayer::title()->cursorId();
    });
    TitlePlayer player(driver, 6);
    player.showMenu();
    player.decide();
    player.wait(TitlePlayer::kMenuInputDelay);
    player.down(1);
    player.decide();
    bool keptOpen = false;
    std::vector<std::string> unreadable;
    driver.at(player.next() - 1, [&] {
        const TitleScreen* title = TitlePlayer::title();
        keptOpen = title && title->saveMenu() && title->saveMenu()->isNoticeShown() &&
                   !Sequence::instance()->runningPlayState();
        for (int32_t slot = 1; keptOpen && slot <= 4; ++slot) {
            unreadable.push_back(static_cast<const Widget::Text*>(title->saveMenu()->widget(slot))->text().text());
        }
    });
    player.wait(TitlePlayer::kMenuInputDelay);
    player.decide();
    player.up(1);
    player.decide();
    bool loaded = false;
    driver.at(player.next(), [&] {
        const PlayState* state = Sequence::instance()->runningPlayState();
        loaded = state && state->isLoaded();
    });
    driver.setFrameLimit(player.next() + 2);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_TRUE(written);
    EXPECT_THAT(rows, ElementsAre("開始", "ロード", "設定", "終了"));
    EXPECT_EQ(cursor, TitleScreen::kLoad);
    EXPECT_TRUE(keptOpen);
    EXPECT_THAT(unreadable, ElementsAre("1   無効なファイル", "2   無効なファイル", "3   無効なファイル", "4   ------"));
    EXPECT_TRUE(loaded);
}

} // namespace

namespace {

// Runs the game to the title's menu, shot as `shot` (".bmp" added), and
// compares it with the reference.
void expectTheTitleMenu(GameDriver& driver, const std::string& shot)
{
    TitlePlayer player(driver);
    player.showMenu();
    player.wait(40);
    driver.screenshot(player.next(), shot + ".bmp");
    driver.setFrameLimit(player.next() + 10);
    EXPECT_EQ(driver.run(), 0);
    expectShotLooksLike(driver, shot, FLOW_REFERENCE_DIR, "title-menu");
}

// What the player sees once the menu is up: the title scene with its three
// rows, compared in blocks of 20 x 20 pixels with a reference made from a
// run of the game and looked at (a differing run leaves its blocks as
// title-menu.actual.ppm in the run folder, kept with GAME_DRIVER_KEEP=1).
TEST(TitleScreen, LooksLikeTheTitle)
{
    GameDriver driver;
    expectTheTitleMenu(driver, "title");
}

} // namespace

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path)
{
    std::string bytes;
    if (std::FILE* in = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) {
            bytes.append(buffer, n);
        }
        std::fclose(in);
    }
    return bytes;
}

// Moves each program's binary in the cache file at `path` to the next
// program's entry, each entry keeping the rest of what it holds, and seals
// the file again as a rewrite of it would: every binary is still one the
// driver links, filed under another program's key.
void rotateBinaries(const fs::path& path)
{
    const std::string bytes = fileBytes(path);
    auto word = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    };
    // Magic, identity, count; each entry's program, format, length, check
    // and bytes; the hash of all before it.
    const std::size_t kEntryHead = 24;
    std::size_t at = 8;
    at += 4 + word(at);
    const std::uint32_t count = word(at);
    at += 4;
    std::vector<std::size_t> programs;
    std::vector<std::string> binaries;
    std::string rebuilt = bytes.substr(0, at);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = word(at + 12);
        if (length > 0) {
            programs.push_back(rebuilt.size());
            binaries.push_back(bytes.substr(at + kEntryHead, length));
        }
        rebuilt += bytes.substr(at, kEntryHead);
        rebuilt += std::string(length, '\0');
        at += kEntryHead + length;
    }
    ASSERT_EQ(at + 8, bytes.size()) << "the layout read as a save writes it";
    ASSERT_GE(binaries.size(), 2u);
    std::string out;
    std::size_t from = 0;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const std::string& binary = binaries[(i + 1) % binaries.size()];
        out += rebuilt.substr(from, programs[i] - from);
        std::string head = rebuilt.substr(programs[i], kEntryHead);
        const auto length = static_cast<std::uint32_t>(binary.size());
        std::memcpy(head.data() + 12, &length, sizeof length);
        out += head + binary;
        from = programs[i] + kEntryHead + binaries[i].size();
    }
    out += rebuilt.substr(from);
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : out) {
        hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    }
    out.append(reinterpret_cast<const char*>(&hash), sizeof hash);
    std::FILE* rewritten = std::fopen(path.c_str(), "wb");
    ASSERT_NE(rewritten, nullptr);
    std::fwrite(out.data(), 1, out.size(), rewritten);
    std::fclose(rewritten);
}

// The linked programs are kept between starts in the cache folder, written
// after the frames that link them: a start that finds them there compiles
// nothing and writes nothing, and shows the
// title as the start that compiled them did; so does a start that finds a
// named pipe or a folder where the cache file should be, which it neither
// waits on nor stops at, or a link where its temporary file could be.
TEST(TitleScreen, LooksTheSameWhetherItsProgramsAreCompiledOrTakenFromTheCache)
{
    const fs::path cache = fs::temp_directory_path() / ("title-cache-" + std::to_string(getpid()));
    fs::remove_all(cache);
    const char* caller = std::getenv("XDG_CACHE_HOME");
    const std::string callerCache = caller != nullptr ? caller : "";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    auto start = [](const std::function<void(GameDriver&)>& prepare = {}) {
        GameDriver driver;
        // Without the frame rate in the corner, which differs from run to run.
        driver.writeFile("config.ini", "FPS 0;\n");
        if (prepare) {
            prepare(driver);
        }
        TitlePlayer player(driver);
        player.showMenu();
        player.wait(10);
        driver.screenshot(player.next(), "title.bmp");
        driver.setFrameLimit(player.next() + 2);
        EXPECT_EQ(driver.run(), 0);
        return driver.readImage("title.bmp");
    };
    // The program cache's files; the driver keeps a folder of its own beside
    // them.
    auto cacheFiles = [&cache] {
        std::vector<fs::path> files;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(cache / "tarvik", error)) {
            if (entry.path().filename().string().rfind("gl-programs-", 0) == 0) {
                files.push_back(entry.path());
            }
        }
        return files;
    };
    // A save writes a new file in the old one's place.
    auto fileNumber = [](const fs::path& path) {
        struct stat info {};
        stat(path.c_str(), &info);
        return info.st_ino;
    };

    // The frames that link the title's programs leave the file to be
    // written a few seconds later, here at the end of the run.
    bool writtenEarly = true;
    const GameDriver::Image compiled =
        start([&](GameDriver& driver) { driver.at(3, [&] { writtenEarly = !cacheFiles().empty(); }); });
    ASSERT_FALSE(compiled.empty());
    EXPECT_FALSE(writtenEarly) << "written on the frames that linked";
    const std::vector<fs::path> files = cacheFiles();
    ASSERT_EQ(files.size(), 1u) << "the cache file alone";
    const fs::path file = files[0];
    const ino_t kept = fileNumber(file);
    EXPECT_EQ(start().differingPixels(compiled, 0), 0) << "taken from the cache";
    EXPECT_EQ(fileNumber(file), kept) << "nothing linked anew, nothing saved";

    // Binaries filed under one another's keys are each compiled again from
    // the sources, with a line naming the file, and the save files each
    // under its own key: the start after it compiles and writes nothing.
    rotateBinaries(file);
    const std::string rotated = fileBytes(file);
    testing::internal::CaptureStderr();
    const GameDriver::Image fromSwapped = start();
    const std::string swappedLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fromSwapped.differingPixels(compiled, 0), 0) << "binaries under other keys";
    EXPECT_NE(swappedLog.find(file.string()), std::string::npos) << swappedLog;
    EXPECT_NE(fileBytes(file), rotated) << "mended at the save";
    const ino_t mended = fileNumber(file);
    testing::internal::CaptureStderr();
    EXPECT_EQ(start().differingPixels(compiled, 0), 0) << "from the mended file";
    const std::string mendedLog = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mendedLog.find(file.string()), std::string::npos) << mendedLog;
    EXPECT_EQ(fileNumber(file), mended) << "nothing left to mend";

    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(start().differingPixels(compiled, 0), 0) << "a named pipe at the path";
    EXPECT_TRUE(fs::is_regular_file(file)) << "replaced by the cache file";
    EXPECT_EQ(cacheFiles().size(), 1u);

    // A link planted where a save's temporary file once was, to a file of
    // someone else's, is neither followed nor in the way.
    fs::remove(file);
    const fs::path victim = cache / "victim";
    std::FILE* out = std::fopen(victim.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("not the cache's", out);
    std::fclose(out);
    fs::create_symlink(victim, file.string() + "." + std::to_string(getpid()) + ".tmp");
    EXPECT_EQ(start().differingPixels(compiled, 0), 0) << "a link at a temporary file's name";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(fs::file_size(victim), 15u);

    fs::remove(file);
    fs::create_directories(file / "inside");
    EXPECT_EQ(start().differingPixels(compiled, 0), 0) << "a folder at the path";
    EXPECT_TRUE(fs::is_directory(file / "inside"));

    if (caller != nullptr) {
        setenv("XDG_CACHE_HOME", callerCache.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
    fs::remove_all(cache);
}

} // namespace

namespace {

// What the child of the full-disk start exits with where no filesystem of
// its own can be mounted.
constexpr int kNoMount = 77;

void writeProcFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        const ssize_t written = write(fd, text.data(), text.size());
        close(fd);
        (void)written;
    }
}

// A mount namespace of this process's own, so that what it mounts is
// nobody else's and goes with it: as the machine's administrator, or else
// as the administrator of a user namespace of its own.
bool enterOwnMounts()
{
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        writeProcFile("/proc/self/setgroups", "deny");
        writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Writes into the file until the filesystem has not a byte left.
void fillUp(const std::filesystem::path& file)
{
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(1 << 16, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    close(fd);
}

// The child: the run folder, the state and the cache folders on a full
// 16 MiB filesystem, the cache empty; the screenshot alone goes to a
// filesystem with room, mounted inside the run folder.
int startOnAFullDisk(const std::filesystem::path& disk)
{
    if (!enterOwnMounts() || mount("tarvik-full", disk.c_str(), "tmpfs", 0, "size=16m,mode=0700") != 0) {
        return kNoMount;
    }
    setenv("TMPDIR", disk.c_str(), 1);
    setenv("XDG_CACHE_HOME", (disk / "cache").c_str(), 1);
    setenv("XDG_STATE_HOME", (disk / "state").c_str(), 1);
    {
        GameDriver driver;
        const std::filesystem::path room = driver.folder() / "room";
        std::filesystem::create_directory(room);
        if (mount("tarvik-room", room.c_str(), "tmpfs", 0, "size=4m,mode=0700") != 0) {
            return kNoMount;
        }
        fillUp(disk / "filler");
        struct statvfs space;
        EXPECT_EQ(statvfs(disk.c_str(), &space), 0);
        EXPECT_EQ(space.f_bavail, 0u) << "the disk is full";
        expectTheTitleMenu(driver, "room/title");
        umount(room.c_str());
    }
    return testing::Test::HasFailure() ? 1 : 0;
}

// The argument that makes this program the full disk's child, with the
// folder to mount the disk at.
constexpr char kFullDiskChild[] = "--full_disk_child=";

// A first start on a full disk draws its title: the driver's shader cache,
// whose index the driver maps into memory, would end the game with a bus
// error at its first compile there; it costs only the compiles. The child
// is this program started afresh (a process forked after a GL context was
// made in it cannot make another), running this test alone.
TEST(TitleScreen, AFirstStartOnAFullDiskDrawsTheTitle)
{
    for (const std::string& argument : testing::internal::GetArgvs()) {
        if (argument.rfind(kFullDiskChild, 0) == 0) {
            std::fflush(nullptr);
            _exit(startOnAFullDisk(argument.substr(sizeof kFullDiskChild - 1)));
        }
    }
    std::string disk = (std::filesystem::temp_directory_path() / "tarvik-full-disk-XXXXXX").string();
    ASSERT_NE(mkdtemp(disk.data()), nullptr);
    const std::string filter = std::string("--gtest_filter=") +
                               testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                               testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string child = kFullDiskChild + disk;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const char* arguments[] = {"test_game_flow_root", filter.c_str(), child.c_str(), nullptr};
        execv("/proc/self/exe", const_cast<char* const*>(arguments));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    std::filesystem::remove(disk);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoMount) {
        GTEST_SKIP() << "no filesystem of the test's own can be mounted here";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

} // namespace
