/*
 * Returns the estimator's four totals to their initial value, zero.
 */
#include "slicing/NaiveTimeEstimator.h"

void NaiveTimeEstimator::reset()
{
    time = 0.0;
    volume = 0.0;
    weight = 0.0;
    cost = 0.0;
}
