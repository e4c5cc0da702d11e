#pragma once

#include "framework/core/ITimedMidiMessage.h"

#include <cstdint>

// The product's MIDI messages waiting for the sample at which they are due,
// in order of their sample offsets.
//
// The entries from front to end - 1 are unapplied and sorted by offset
// (compared as signed integers); entries of equal offset keep the order in
// which they arrived. Entries before front have been applied and wait only to
// be compacted away. Always 0 <= front <= end <= capacity.
//
// The fields are public because the block processing works on them directly:
// it reads the entry at front and advances front as messages fall due, and
// after the block compacts the queue and moves the remaining offsets into the
// next block's frame.
//
// The buffer comes from the heap seam (Heap.h). Sized to one block of the
// host's by Resize, it holds every message of an ordinary block, so Add only
// allocates on the audio thread when a block brings more messages than that.
//
// Concurrency: no lock of its own. Add, Compact and the consumption run on the
// audio thread inside process; Resize runs on the UI thread while processing
// is off. Both come with the plug-in lock held.
class ITimedMidiQueue
{
public:
    // Takes a buffer of `capacity` messages; when that fails (or capacity is
    // not positive) the queue starts with no buffer and capacity 0, and its
    // first Add grows it by growStep.
    // Thread: the product's constructor; allocates.
    ITimedMidiQueue(int32_t capacity, int32_t growStep);
    ~ITimedMidiQueue();

    ITimedMidiQueue(const ITimedMidiQueue&) = delete;
    ITimedMidiQueue& operator=(const ITimedMidiQueue&) = delete;

    // Inserts a copy of `message` after every unapplied entry of the same or
    // an earlier offset. A full queue first compacts away its applied entries,
    // or, when it has none, grows; a queue that cannot grow drops the message
    // and stays as it was.
    // Thread: audio thread, under the plug-in lock. Allocates only when the
    // queue is full and holds no applied entries.
    void Add(const ITimedMidiMessage& message);

    // Compacts and sizes the queue for blocks of `blockLength` frames: the
    // grow step and the capacity become the block length rounded up to a
    // whole number of 512 messages (4096 bytes), at least 512, and never less
    // than the messages held. When the buffer cannot be resized, it and the
    // capacity stay as they were; the new grow step is kept.
    // Thread: UI thread, from ResetProcessing with processing off, under the
    // plug-in lock; allocates.
    void Resize(int32_t blockLength);

    // Enlarges the buffer to the next multiple of growStep above the capacity,
    // keeping the stored messages. False, with nothing changed, when growStep
    // is not positive, the new capacity would not fit the count, or the heap
    // cannot supply the buffer.
    // Thread: whichever thread calls Add; allocates.
    bool Grow();

    // Moves the unapplied entries to the start of the buffer, in their order,
    // so that front becomes 0. Nothing moves when front is already 0.
    // Thread: audio thread, under the plug-in lock; allocates nothing.
    void Compact();

    ITimedMidiMessage* buffer = nullptr;  // heap block of `capacity` messages
    int32_t capacity = 0;                 // messages the buffer holds
    int32_t growStep = 0;                 // messages added per growth
    int32_t front = 0;                    // first message not yet applied
    int32_t end = 0;                      // one past the last stored message

private:
    // Replaces the buffer by one of newCapacity messages, keeping the first
    // `end` entries; false, with nothing changed, when that fails.
    bool Reallocate(int32_t newCapacity);
};
