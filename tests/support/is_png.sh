# Sourced by the command-line journeys: is_png FILE succeeds for a real
# picture (the PNG signature and more than a header's worth of bytes).
is_png() { python3 -c 'import sys; b=open(sys.argv[1],"rb").read(); sys.exit(0 if b[:8]==b"\x89PNG\r\n\x1a\n" and len(b)>1000 else 1)' "$1"; }
