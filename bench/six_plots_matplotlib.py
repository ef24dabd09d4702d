# The six overview plots of a trajectory drawn with pandas + matplotlib, 400 x 300 BMP each.
import sys
import numpy as np
import pandas as pd
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
from PIL import Image

path = sys.argv[1]
period_s = 1.0
data = pd.read_csv(path, sep=";", decimal=",", header=None, names=["X", "Y", "Z"],
                   dtype=np.float64, engine="c")
t = np.arange(len(data)) * period_s
plots = [("Y от X", data.X, data.Y), ("Z от X", data.X, data.Z), ("Z от Y", data.Y, data.Z),
         ("X от T", t, data.X), ("Y от T", t, data.Y), ("Z от T", t, data.Z)]
for tag, h, v in plots:
    fig = plt.figure(figsize=(4, 3), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    ax.plot(h, v, color="black", linewidth=1)
    ax.grid(True, color="#9b9bcd")
    ax.axhline(0, color="#ff00ff")
    ax.axvline(0, color="#ff00ff")
    ax.text(0.02, 0.97, tag, transform=ax.transAxes, va="top")
    fig.canvas.draw()
    image = Image.fromarray(np.asarray(fig.canvas.buffer_rgba())[:, :, :3])
    image.save(f"{path} - {tag}.bmp")
    plt.close(fig)
