#include "shm_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

namespace glim::display {

namespace {
const wl_buffer_listener kBufferListener = {BufferPool::on_release};
}  // namespace

void BufferPool::on_release(void* data, wl_buffer*) {
    auto* buffer = static_cast<ShmBuffer*>(data);
    buffer->busy = false;
    if (buffer->pool->released) buffer->pool->released();
}

void BufferPool::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    clear();
    width_ = width;
    height_ = height;
}

void BufferPool::clear() {
    // The compositor keeps its own mapping of a buffer it still shows.
    for (auto& b : buffers_) {
        wl_buffer_destroy(b->buffer);
        munmap(b->pixels, b->bytes);
    }
    buffers_.clear();
}

ShmBuffer* BufferPool::make() {
    size_t bytes = static_cast<size_t>(width_) * height_ * 4;
    int fd = memfd_create("glimmerframes-frame", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(bytes));
    auto made = std::make_unique<ShmBuffer>();
    made->pool = this;
    made->buffer = wl_shm_pool_create_buffer(pool, 0, width_, height_, width_ * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    made->pixels = static_cast<uint32_t*>(memory);
    made->bytes = bytes;
    made->stale = {Area{0, 0, width_, height_}};
    wl_buffer_add_listener(made->buffer, &kBufferListener, made.get());
    buffers_.push_back(std::move(made));
    return buffers_.back().get();
}

ShmBuffer* BufferPool::take() {
    if (width_ <= 0 || height_ <= 0) return nullptr;
    for (auto& b : buffers_)
        if (!b->busy) return b.get();
    if (buffers_.size() >= static_cast<size_t>(kMost)) return nullptr;
    return make();
}

void BufferPool::note_drawn(ShmBuffer* drawn, const std::vector<Area>& changed) {
    Area whole{0, 0, width_, height_};
    for (auto& b : buffers_) {
        if (b.get() == drawn) {
            b->stale.clear();
            continue;
        }
        // The same few-areas rule as the screen's damage, so a long-unused buffer's list stays short.
        Damage merged;
        for (const Area& a : b->stale) merged.add(a, whole);
        for (const Area& a : changed) merged.add(a, whole);
        b->stale = merged.areas();
    }
}

}  // namespace glim::display
