// Verified boards' checker: one sandboxed meteorward-verify process per replay.
#include "board/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace board {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// RLIMIT_AS counts reserved address space, so a sanitized checker would hit the memory limit at
// once; Check leaves that limit out when this is true.
constexpr bool kSanitized = true;  // the sanitizer reserves far more address space than it uses
#else
constexpr bool kSanitized = false;
#endif

// The error_code overload turns an unreadable link into the bare name instead of an exception
// thrown from the constructor.
std::string BesideThisExecutable(const char* name) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(name) : (self.parent_path() / name).string();
}

// A file holding `bytes`, already unlinked, open for reading from its start; -1 on failure.
int AnonymousFile(const std::string& bytes) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mwreplay-XXXXXX").string();
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    unlink(pattern.c_str());
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty
    // bytes skip it and give an empty file.
    while (written < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += static_cast<size_t>(n);
    }
    // The file offset is shared with every duplicate of the descriptor, so without this rewind the
    // checker's standard input would start at the end of the file.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// Sets the soft and the hard limit alike, so an unprivileged process cannot raise its own limit
// again.
void Limit(int resource, rlim_t value) {
    rlimit limit{value, value};
    setrlimit(resource, &limit);
}

}  // namespace

Verifier::Verifier(std::string exe, VerifyLimits limits, LogLine log)
    : exe_(exe.empty() ? BesideThisExecutable("meteorward-verify") : std::move(exe)),
      limits_(limits),
      log_(std::move(log)) {
    // Threads start in the body, once every member is built, because Work uses the mutex, the
    // queue and the limits straight away.
    for (unsigned i = 0; i < limits_.workers; ++i) workers_.emplace_back([this] { Work(); });
}

Verifier::~Verifier() { Stop(); }

void Verifier::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Killing under the mutex pairs with Check, which tests stopping_ and forks under the same
        // mutex: a checker is either in running_ by now or never started.
        for (pid_t pid : running_) kill(pid, SIGKILL);
    }
    ready_.notify_all();
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
}

bool Verifier::Submit(std::shared_ptr<const std::string> replay, int32_t scene,
                      std::function<void(Verdict)> done) {
    {
        std::lock_guard lock(mutex_);
        // Jobs leave the queue when a worker takes them, so only waiting ones count against the
        // limit. After a false return, done is never called.
        if (stopping_ || jobs_.size() >= limits_.queue) return false;
        jobs_.push_back({std::move(replay), scene, std::move(done)});
    }
    ready_.notify_one();
    return true;
}

void Verifier::Work() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means stopping_ is set. Jobs still queued at a stop are taken
            // one by one and refused below, so each callback is still called.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            if (stopping_) {
                // The callback runs without the mutex, so it may call Submit and does not hold up
                // other workers.
                lock.unlock();
                job.done({false, 0, "the server is stopping", true});
                continue;
            }
        }
        job.done(Check(*job.replay, job.scene));
    }
}

// Feeds the replay to a child process on standard input, reads one line of result from its
// standard output, then judges by that line and the exit status. Several workers may be in here at
// once; they share only running_ and stopping_, both guarded by the mutex.
Verdict Verifier::Check(const std::string& replay, int32_t scene) {
    Verdict fault{false, 0, "the replay could not be checked", true};
    int input = AnonymousFile(replay);
    if (input < 0) {
        log_("verifier: cannot keep a replay in a temporary file");
        return fault;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "mwverify-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        close(input);
        log_("verifier: cannot make an empty folder");
        return fault;
    }
    const std::string folder = pattern;
    int out[2];
    // Close-on-exec matters between workers: a checker forked by another thread would otherwise
    // keep this pipe's write end open, and the read loop would not see its end.
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(input);
        std::filesystem::remove_all(folder);
        return fault;
    }
    // Everything the child needs is made before the fork: after it only system calls run.
    std::string sceneText = std::to_string(scene);
    std::vector<char*> argv = {exe_.data(), const_cast<char*>("--scene"), sceneText.data(), nullptr};
    char home[] = "HOME=/nonexistent", audio[] = "SDL_AUDIODRIVER=dummy", video[] = "SDL_VIDEODRIVER=dummy";
    // This is the checker's whole environment; nothing of the server's own environment is passed
    // on.
    char* envp[] = {home, audio, video, nullptr};
    const rlim_t cpu = limits_.cpuSeconds, memory = limits_.memoryBytes;

    // Held across the fork and the push into running_, so Stop cannot slip between the two and
    // miss the new process.
    std::unique_lock running(mutex_);
    const pid_t server = getpid();
    bool stopped = stopping_;
    pid_t pid = stopped ? -1 : fork();
    if (pid == 0) {
        // A server that dies takes its checkers with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Covers a server that died before the prctl above took effect: the parent is then another
        // process and no death signal would come.
        if (getppid() != server) _exit(3);
        // Descriptors made by dup2 lose close-on-exec, so these stay open in the checker while the
        // originals close at execve.
        dup2(input, 0);
        dup2(out[1], 1);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) dup2(null, 2);
        setsid();
        // No network: a namespace of its own with nothing in it but a loopback that is down.
        if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
            static const char refused[] = "refused-sandbox\n";
            (void)!write(1, refused, sizeof refused - 1);
            _exit(3);
        }
        if (chdir(folder.c_str()) != 0) _exit(3);
        Limit(RLIMIT_CPU, cpu);
        if (!kSanitized) Limit(RLIMIT_AS, memory);
        Limit(RLIMIT_FSIZE, 1u << 20);
        Limit(RLIMIT_NOFILE, 64);
        Limit(RLIMIT_CORE, 0);
        // execve returns only on failure; exit code 127 tells the parent that the checker could
        // not be run.
        execve(argv[0], argv.data(), envp);
        _exit(127);
    }
    if (pid > 0) running_.push_back(pid);
    running.unlock();
    // The parent must drop its own write end, or read would never report end of file after the
    // checker exits.
    close(out[1]);
    close(input);
    std::string said;
    bool late = false;
    if (pid > 0) {
        const auto end = std::chrono::steady_clock::now() + limits_.wall;
        char buffer[512];
        // Ends at end of file, at the deadline or once 4096 bytes are held, so a talkative checker
        // cannot fill the server's memory.
        while (said.size() < 4096) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                late = true;
                break;
            }
            pollfd p{out[0], POLLIN, 0};
            // A timeout or an interrupted poll goes back to the top, where the clock decides
            // whether time is up.
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            said.append(buffer, static_cast<size_t>(n));
        }
        if (late) kill(pid, SIGKILL);
    }
    close(out[0]);
    int status = 0;
    if (pid > 0) {
        // Reaps the process, so no zombie is left, and fills status for the tests below.
        waitpid(pid, &status, 0);
        std::lock_guard lock(mutex_);
        running_.erase(std::find(running_.begin(), running_.end(), pid));
        // Read again because Stop may have killed the checker during the wait; its signal must not
        // count against the replay.
        stopped = stopping_;
    }
    std::filesystem::remove_all(folder);
    // A checker ended by the server's stop says nothing of its replay.
    if (stopped) return {false, 0, "the server is stopping", true};
    if (pid < 0) {
        log_("verifier: cannot start a process");
        return fault;
    }
    // Tested before the exit status, since the child reports this case by text and leaves with an
    // ordinary code.
    if (said.rfind("refused-sandbox", 0) == 0) {
        log_("verifier: no network namespace can be made; replays are not checked");
        return fault;
    }
    if (late || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
        return {false, 0, "the replay takes too long to play"};
    if (WIFSIGNALED(status)) return {false, 0, "the replay could not be played (its process ended by a signal)"};
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        log_("verifier: cannot run " + exe_);
        return fault;
    }
    const std::string line = said.substr(0, said.find('\n'));
    // For "ok score=1200 seed=42" the score is read from index 9, " seed=" is found at 13 and the
    // seed is read from 19. A missing number, a negative or too large score or a missing seed
    // falls through to the last refusal.
    if (line.rfind("ok score=", 0) == 0) {
        char* endOfNumber = nullptr;
        long score = std::strtol(line.c_str() + 9, &endOfNumber, 10);
        const size_t seedAt = line.find(" seed=");
        if (score >= 0 && score <= INT32_MAX && endOfNumber != line.c_str() + 9 && seedAt != std::string::npos)
            return {true, static_cast<int32_t>(score), {}, false, std::strtoull(line.c_str() + seedAt + 6, nullptr, 10)};
    }
    if (line.rfind("refused ", 0) == 0) return {false, 0, line.substr(8)};
    // A replay that exhausts its memory ends without a line.
    return {false, 0, "the replay could not be played"};
}

}  // namespace board
