// A surface's pixels in wl_shm buffers (XRGB8888, which is our 0x00RRGGBB): a pool of at
// least two, each reused once the compositor releases it. Each buffer remembers which areas
// changed while it was away, so a reused one is brought up to date by copying only those.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "display/damage.h"

namespace glim::display {

class BufferPool;

struct ShmBuffer {
    BufferPool* pool = nullptr;
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    size_t bytes = 0;
    bool busy = false;  // the compositor holds it
    // Areas that changed since this buffer was last drawn (the whole buffer when new).
    std::vector<Area> stale;
};

class BufferPool {
public:
    static constexpr int kFewest = 2;
    static constexpr int kMost = 4;

    explicit BufferPool(wl_shm* shm) : shm_(shm) {}
    ~BufferPool() { clear(); }
    BufferPool(const BufferPool&) = delete;
    BufferPool& operator=(const BufferPool&) = delete;

    // The size of the buffers to come; the present ones go when it changes.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    size_t stride() const { return static_cast<size_t>(width_); }  // in pixels

    // A buffer the compositor does not hold, made when none is free and the pool has room;
    // nullptr when all kMost are held (the caller tries again at the next release).
    ShmBuffer* take();
    // `changed` was drawn into `drawn`: every other buffer now lacks it.
    void note_drawn(ShmBuffer* drawn, const std::vector<Area>& changed);
    void clear();

    // A buffer the compositor held is free again (a frame that found none may go now).
    std::function<void()> released;

    static void on_release(void* data, wl_buffer* buffer);

private:
    ShmBuffer* make();

    wl_shm* shm_;
    int width_ = 0, height_ = 0;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace glim::display
