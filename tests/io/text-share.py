# text-share.py REFERENCE OURS: prints the percentage of the reference's characters that
# OURS holds in the same order (the longest common subsequence, as diff finds it over one
# character a line). Whitespace and control characters are left out on both sides, and the
# optional and no-break hyphens are compared as docprobe prints them.
import gzip, os, shutil, subprocess, sys, tempfile

def read(name):
    opener = gzip.open if name.endswith(".gz") else open
    with opener(name, "rt", encoding="utf-8", errors="replace") as f:
        return f.read().lstrip("\ufeff")

def squeeze(text):
    text = text.replace("\u2011", "-").replace("\u00ad", "")
    return "".join(c for c in text if not c.isspace() and c >= " ")

ref, ours = squeeze(read(sys.argv[1])), squeeze(read(sys.argv[2]))
work = tempfile.mkdtemp()
a, b = os.path.join(work, "ref.chars"), os.path.join(work, "ours.chars")
for name, text in ((a, ref), (b, ours)):
    with open(name, "w", encoding="utf-8") as f:
        f.write("".join(c + "\n" for c in text))
out = subprocess.run(["diff", "--speed-large-files", a, b], capture_output=True, text=True).stdout
missing = sum(1 for line in out.splitlines() if line.startswith("< "))
shutil.rmtree(work)
print("%.1f" % (100.0 * (len(ref) - missing) / len(ref) if ref else 100.0))
