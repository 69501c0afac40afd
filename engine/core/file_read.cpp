/*
 * Both public overloads forward to one template, which opens the file, checks type and size on the
 * descriptor, and reads to the end into a local buffer. That buffer is moved to the caller only
 * once everything has succeeded.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

template <class Buffer>
std::string read_capped(const std::filesystem::path& file, std::size_t max_bytes, Buffer& out) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::string("cannot be opened (") + std::strerror(errno) + ")";
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asking the descriptor, not the path, means the checks describe the very file that is read,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    if (S_ISDIR(st.st_mode)) return "is a directory, not a file";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    if (st.st_size < 0 || std::uint64_t(st.st_size) > max_bytes)
        return "is larger than " + size_text(max_bytes) + " (" + size_text(std::size_t(st.st_size)) + ")";
    Buffer data;
    data.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    // The size may change under us (a file being written): read what is there,
    // but never more than the cap.
    for (;;) {
        if (done == data.size()) {
            if (data.size() > max_bytes) return "is larger than " + size_text(max_bytes);
            // One byte past the cap is allowed as a probe. With a cap of 100 and a 100-byte file,
            // the buffer grows to 101, read returns 0 and the file passes; a 101st byte would fill
            // it and be refused.
            data.resize(std::min(max_bytes + 1, data.size() + 65536));
            if (done == data.size()) return "is larger than " + size_text(max_bytes);
        }
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::string("cannot be read (") + std::strerror(errno) + ")";
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    if (done > max_bytes) return "is larger than " + size_text(max_bytes);
    data.resize(done);
    out = std::move(data);
    return {};
}

}  // namespace

std::string read_file_capped(const std::filesystem::path& file, std::size_t max_bytes, std::string& out) {
    return read_capped(file, max_bytes, out);
}

std::string read_file_capped(const std::filesystem::path& file, std::size_t max_bytes, std::vector<std::uint8_t>& out) {
    return read_capped(file, max_bytes, out);
}

// Only exact multiples get a unit: 524288 gives "512 KiB", 1536 gives "1536 bytes".
std::string size_text(std::size_t bytes) {
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace engine
