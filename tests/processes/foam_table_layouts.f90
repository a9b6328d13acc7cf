! The "TEST.SOL" lines of the table foam model and its restart echo, written by gfortran for the model's
! test. Three blocks with water speed 3 and gas speed 1 ft/day at porosity 0.25; the table holds the
! single factor 3. Step 1 (TIME 0.5): blocks 1 and 3 form foam. Step 2 (TIME 1.0): block 1 dries out
! and coalesces, block 3 keeps the effective factor of step 1.
program foam_table_layouts
  implicit none
  double precision :: lw, lg, lf, mu1, rf3, cs(3)
  double precision :: vis(5)
  integer :: i
  cs = (/ 2d-4, 5d-5, 3d-4 /)
  lw = 0.2d0 / 0.5d0
  lg = 0.6d0 / 0.02d0
  ! Step 1.
  write(*, '(2X, ''FOAM EXISTS AT TIME ='', F10.5)') 0.5d0
  do i = 1, 3, 2
    write(*, '(2X, ''FOAM EXISTS AT BLOCK #'', I3, 2X, ''WITH RESISTANCE FACTOR OF'', F9.2, / 3X, ''DUE TO: SURF. CONC.= '', F9.7, '' SAT = '', 3F7.4, '' V3, FT/D = '', F7.4, '' V3+V1, FT/D = '', F7.4, '' QUA = '', F8.3, '' CSLIM = '', F9.7)') &
      i, 3d0, cs(i), 0.4d0, 0.1d0, 0.5d0, 4d0, 16d0, 25d0, 1d-4
  end do
  lf = (lg + lw) / 3d0 - lw
  mu1 = 0.6d0 / lf
  rf3 = mu1 / 0.02d0
  do i = 1, 3, 2
    write(*, '(2X, ''BLOCK #'', I3, 2X, ''EFF. RESISTANCE FACTOR = '', F9.2, '' TOTAL REL. MOBILITY = '', F7.4, '' RMOB1 = '', F7.4, '' RMOB3 = '', F7.4)') &
      i, rf3, lf, lw, lf
  end do
  ! Step 2.
  write(*, '(2X, ''FOAM EXISTS AT TIME ='', F10.5)') 1.0d0
  write(*, '(2X, ''FOAM COALESCED AT BLOCK #'', I3, 3X, ''DUE TO: SURF. CONC.= '', F9.7, '' SAT = '', 3F7.4, 2X, '' CSLIM = '', F9.7)') &
    1, cs(1), 0.1d0, 0.1d0, 0.8d0, 1d-4
  lf = (lg + lw) / rf3 - lw
  write(*, '(2X, ''BLOCK #'', I3, 2X, ''EFF. RESISTANCE FACTOR = '', F9.2, '' TOTAL REL. MOBILITY = '', F7.4, '' RMOB1 = '', F7.4, '' RMOB3 = '', F7.4)') &
    3, (0.6d0 / lf) / 0.02d0, lf, lw, lf
  ! Restart echo of five blocks.
  vis = (/ 0.061d0, 0.02d0, 1.25d-1, 0.02d0, 3.5d0 /)
  write(*, '(5X, ''VISCOSITY OF GAS-FOAM PHASE'')')
  write(*, '(1X, 4(E22.14, 3X))') vis(1:4)
  write(*, '(1X, 4(E22.14, 3X))') vis(5)
end program
