# The floor of the odds model: R's clogit (survival) fitting a conditional
# logit on the features the program fits, from the CSV of `zeltran --export`.
#
#   Rscript scale_floor_clogit.R EXPORT.csv
#
# The five figures standardised within each race over the starters that
# have them (a missing one, or one no starter differs on, at 0), Rec and the
# brackets as 0/1 flags; the races whose every starter has a result and one
# of them won, with at least two starters. Prints the races and the
# coefficients.
suppressMessages(library(survival))
file <- commandArgs(trailingOnly = TRUE)[1]

wanted <- c(track = "character", date = "character", race = "integer", ESI = "numeric", FSI = "numeric",
            PCR = "numeric", `PCR bracketed` = "character", Rec = "character",
            `Ability Time seconds` = "numeric", `Ability Time bracketed` = "character",
            finish = "integer", scratched = "character", `AvgClass exact` = "numeric")
header <- names(read.csv(file, nrows = 1, check.names = FALSE))
classes <- ifelse(header %in% names(wanted), wanted[header], "NULL")
x <- read.csv(file, colClasses = classes, check.names = FALSE, na.strings = "")
x <- x[x$scratched == "no", ]

# The export keeps each race's horses together: a new race where the key changes.
key <- paste(x$track, x$date, x$race)
x$id <- cumsum(c(TRUE, key[-1] != key[-length(key)]))
rm(key)
complete <- rowsum(as.integer(is.na(x$finish)), x$id)[, 1] == 0
won <- rowsum(as.integer(!is.na(x$finish) & x$finish == 1), x$id)[, 1] > 0
x <- x[(complete & won & tabulate(x$id) >= 2)[x$id], ]
x$id <- cumsum(c(TRUE, diff(x$id) != 0))

# Over each race's starters that have the figure, the spread as the
# population's; vectorised, for a million strata.
within <- function(v) {
  ok <- !is.na(v)
  v0 <- ifelse(ok, v, 0)
  count <- rowsum(as.numeric(ok), x$id)[, 1]
  mean <- rowsum(v0, x$id)[, 1] / pmax(count, 1)
  dev <- ifelse(ok, v0 - mean[x$id], 0)
  sd <- sqrt(rowsum(dev * dev, x$id)[, 1] / pmax(count, 1))
  use <- (count >= 2 & sd >= 1e-9 * pmax(1, abs(mean)))[x$id]
  ifelse(ok & use, dev / sd[x$id], 0)
}
d <- data.frame(win = x$finish == 1, id = x$id,
                pcr = within(x$PCR), ability = within(-x$`Ability Time seconds`), esi = within(x$ESI),
                fsi = within(x$FSI), avgclass = within(x$`AvgClass exact`),
                recplus = x$Rec == "+", recminus = x$Rec == "-", reclayoff = x$Rec == "L",
                bracketed = !is.na(x$PCR) & x$`PCR bracketed` == "yes", norating = is.na(x$PCR),
                abilitybracketed = !is.na(x$`Ability Time seconds`) & x$`Ability Time bracketed` == "yes",
                noability = is.na(x$`Ability Time seconds`))
rm(x)
fit <- clogit(win ~ pcr + ability + esi + fsi + avgclass + recplus + recminus + reclayoff + bracketed +
                norating + abilitybracketed + noability + strata(id), data = d, model = FALSE)
cat(max(d$id), "races\n")
print(round(coef(fit), 4))
