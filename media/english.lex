# Words the English voice would read wrong for us, in flite's lexicon addenda form:
# headword : phones, vowels with their stress (1 main, 0 none).
# "Read about ..." is an invitation, not the past tense.
read : r iy1 d
# Z as Indian and British children learn it.
z : z eh1 d
