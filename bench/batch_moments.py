#!/usr/bin/env python3
# The batch benchmarks' input: COUNT moments, every STEP seconds from 1950-01-01 00:00:00 UT,
# at 55°45′ N 37°37′ E, one zodrin-chart --batch JSON line each.
#   bench/batch_moments.py COUNT STEP
import datetime
import sys

count, step = int(sys.argv[1]), int(sys.argv[2])
t = datetime.datetime(1950, 1, 1)
for k in range(count):
    m = t + datetime.timedelta(seconds=k * step)
    print('{"date": "%s", "time": "%s", "lat": "55:45", "lon": "37:37", "sex": "Ж"}'
          % (m.strftime("%Y-%m-%d"), m.strftime("%H:%M:%S")))
