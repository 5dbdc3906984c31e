"""The floor of --stats in pandas: the CSV of `zeltran --export` read and the
win % of the starters by their PCR rank within the race (ties share the
better rank, as --stats ranks them), the horses without a PCR apart.

  python3 scale_floor_pandas.py EXPORT.csv
"""
import sys

import pandas as pd


def main():
    races = ["track", "date", "race"]
    frame = pd.read_csv(sys.argv[1], usecols=races + ["PCR", "finish", "scratched"],
                        dtype={"track": "category", "date": "category", "scratched": "category"})
    ran = frame[(frame["scratched"] == "no") & frame["finish"].notna()]
    rank = ran.groupby(races, observed=True, sort=False)["PCR"].rank(method="min", ascending=False)
    won = (ran["finish"] == 1).astype(float)
    table = won.groupby(rank.fillna(0).astype(int)).agg(["size", "mean"])
    table["mean"] *= 100
    table.index.name = "PCR rank (0: none)"
    table.columns = ["starters", "win %"]
    print(table.to_string(float_format=lambda v: f"{v:.1f}"))


if __name__ == "__main__":
    main()
