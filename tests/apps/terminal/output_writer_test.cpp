/*
 * Sends pieces of mixed sizes through a pipe and checks that the bytes read at the other end equal
 * those written, while a second thread drains the pipe so that large writes cannot block for good.
 */
#include "apps/terminal/output_writer.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace terminal {
namespace {

TEST(OutputWriter, SmallAndLargePiecesArriveWholeAndInOrder) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[65536];
        ssize_t n;
        while ((n = read(p[0], buffer, sizeof buffer)) > 0)
            received.append(buffer, size_t(n));
    });
    std::string sent;
    {
        OutputWriter writer(p[1]);
        for (int i = 0; i < 400; ++i) {
            // Echo-sized pieces and pieces larger than what may wait, mixed.
            size_t size = i % 7 == 0 ? OutputWriter::kMostWaiting + 1000 : size_t(i % 50 + 1);
            std::string piece(size, char('a' + i % 26));
            piece += std::to_string(i);
            writer.write(piece.data(), piece.size());
            sent += piece;
        }
        writer.flush();
    }
    // The reader's loop ends when `read` returns 0, which needs the write end closed; joining
    // before this would hang.
    close(p[1]);
    reader.join();
    close(p[0]);
    EXPECT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
}

} // namespace
} // namespace terminal
