! The "TEST.SOL" lines of the mobility-reduction-factor foam model, written by gfortran for the model's
! test. Three blocks with gas Darcy velocity 1 ft/day, RFMAX 100, VELGR 2, SHRTN 0.7, band 0.375 -+ 0.125.
! Step 1 (TIME 0.001): block 1 new foam, block 2 in the band, block 3 dried out (no row).
! Step 2 (TIME 0.5): block 1 coalesces, block 2 continues, block 3 new foam.
program foam_mrf_layouts
  implicit none
  double precision :: rt, rf2
  character(len=99) :: dashes
  dashes = repeat('-', 99)
  rt = 100d0 * (1d0 / 2d0)**(0.7d0 - 1d0)
  rf2 = 1d0 + (rt - 1d0) * (0.3125d0 - 0.375d0 + 0.125d0) / (2d0 * 0.125d0)
  write(*, '(/, 6X, ''min Cs*'', 5X, ''max So*  '', 3X, ''min Sw*  '', 4X, ''  dSw* '', 5X, ''  Rmax  '', 3X, '' Ug,ref'', 6X, ''  Exp. '', /, 4X, F9.7, 5X, F7.4, 5X, F7.4, 5X, F7.4, 5X, F7.2, 5X, F7.2, 5X, F7.4)') &
    1d-5, 0.3d0, 0.375d0, 0.125d0, 100d0, 2d0, 0.7d0
  write(*, '(/, 2X, ''   FOAM   '', 2X, ''   TIME   '', 2X, ''BLK'', 2X, ''SURF. CONC.'', 2X, ''   S1     S2     S3  '', 2X, ''    Ug    '', 2X, ''THINNED Rf'', 2X, ''   USED Rf'', /, 2X, A)') dashes
  write(*, 1) ' **  NEW  ', 0.001d0, 1, 1.5d-4, 0.625d0, 0.1d0, 0.275d0, 1d0, rt, rt
  write(*, 1) 'TRANSITION', 0.001d0, 2, 1.5d-4, 0.3125d0, 0.1d0, 0.5875d0, 1d0, rt, rf2
  write(*, '(/, 2X, ''*COALESCED'', 2X, E10.5, 2X, I3, 2X, F11.9, 2X, 3F7.4)') 0.5d0, 1, 1.5d-4, 0.125d0, 0.1d0, 0.775d0
  write(*, 1) '          ', 0.5d0, 2, 1.5d-4, 0.625d0, 0.1d0, 0.275d0, 1d0, rt, rt
  write(*, 1) ' **  NEW  ', 0.5d0, 3, 1.5d-4, 0.625d0, 0.1d0, 0.275d0, 1d0, rt, rt
1 format(/, 2X, A10, 2X, E10.5, 2X, I3, 2X, F11.9, 2X, 3F7.4, 2X, F10.5, 2X, F10.2, 2X, F10.2)
end program
