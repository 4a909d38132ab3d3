#!/bin/sh
# Makes the demo's short video clip: 4 s of a moving ball, 320x240 at 25 frames a second, with a
# quiet tone, as WebM (VP8 and Vorbis). Needs gst-launch-1.0 (Debian package gstreamer1.0-tools)
# and the good and base GStreamer plug-ins. Run it once; the clip is kept in the tree.
set -e
out="$(dirname "$0")/demo/content/video/clip.webm"
gst-launch-1.0 -q \
  videotestsrc num-buffers=100 pattern=ball ! video/x-raw,width=320,height=240,framerate=25/1 \
    ! vp8enc deadline=1 target-bitrate=200000 ! queue ! mux. \
  audiotestsrc num-buffers=172 freq=440 volume=0.2 ! audio/x-raw,rate=44100,channels=1 \
    ! audioconvert ! vorbisenc quality=0.1 ! queue ! mux. \
  webmmux name=mux ! filesink location="$out"
