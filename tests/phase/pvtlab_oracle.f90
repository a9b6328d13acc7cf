! The expected report layouts of tests/fluid/test_pvtlab.cpp ("ReportLayouts"), written by gfortran
! from the formats of the PVT laboratory with the values of that test's fixture:
!   gfortran pvtlab_oracle.f90 -o oracle && ./oracle
! Each case starts with a line "@<name>".
program pvtlab_oracle
  implicit none
  integer :: i, s
  real(8) :: z(3), tc(3), pc(3), w(3), mw(3), fni(3), tb(3), templ
  real(8) :: p(3), nph(3), v(3), tab(3,12), keos(3,3), keq(3,3), a, b, c, d, kij(3,3)
  real(8) :: psat, vsat

  z = [0.5d0, 0.3d0, 0.2d0]
  tc = [190.5611d0, 425.1222d0, 617.7d0]
  pc = [45.3865d0, 37.466d0, 20.822d0]
  w = [0.011d0, 0.2d0, 0.49d0]
  mw = [16.043d0, 58.123d0, 142.285d0]
  fni = [6.2274314d0, 2.1056172d0, -3.2863949d0]
  tb = [111.661d0, 272.661d0, 447.3d0]
  templ = 344.2611d0
  p = [136.37d0, 126.37d0, 116.37d0]
  nph = [0d0, 1d0, 1d0]
  v = [1d0, 0.05213d0, 0.10071d0]
  tab(1,:) = [0.5884d0, 0.5884d0, 545.63d0, 545.63d0, 119.9d0, 119.9d0, 66.54d0, 66.54d0, 1d0, 0d0, &
              0.99991d0, 0.5884d0]
  tab(2,:) = [0.55893d0, 0.81334d0, 552.71d0, 111.2d0, 124.9d0, 181.6d0, 69.1d0, 20.2d0, 0.01577d0, &
              97.153d0, 1.04934d0, 0.5721d0]
  tab(3,:) = [0.52776d0, 0.82031d0, 559.6d0, 101.1d0, 128.2d0, 198.9d0, 71.7d0, 20.1d0, 0.03051d0, &
              94.5278d0, 1.10972d0, 0.5572d0]
  keos(1,:) = [1d0, 1d0, 1d0]
  keos(2,:) = [2.27066d0, 0.30941d0, 0.01427d0]
  keos(3,:) = [2.43338d0, 0.29792d0, 0.01155d0]
  keq(1,:) = [0d0, 0d0, 0d0]
  keq(2,:) = [2.535443d0, 0.282251d0, 0.015967d0]
  keq(3,:) = [2.739419d0, 0.269187d0, 0.012941d0]
  a = 0.0070085997d0
  b = 0.019353739d0
  c = 0.91508968d0
  d = -0.0030265660d0
  kij = reshape([0d0, 0.0149d0, 0.0543d0, 0.0149d0, 0d0, 0.0132d0, 0.0543d0, 0.0132d0, 0d0], [3, 3])
  psat = 136.3739d0
  vsat = 121.98d0

  write(*,'(A)') '@components'
  write(*,'(/, 10X, '' ***** PVT CALCULATION WITH THE PR EOS *****'', /)')
  write(*,'(/, ''COMP'', 6X, ''Z'', 10X, ''TC'', 9X, ''PC'', 7X, ''OMEGA'', 7X, ''FMW'', 8X, ''FNi'', 8X, ''TB(K)'', /)')
  do i = 1, 3
    write(*,'(1X, I2, 5(2X, F9.4), 2X, F11.7, 2X, F10.3)') i, z(i), tc(i), pc(i), w(i), mw(i), fni(i), tb(i)
  end do

  write(*,'(A)') '@expansion'
  write(*,'(2X, '' TEMP= '', F6.1, '' K'', /)') templ
  write(*,'(A)') '   PRES.    NO.     Z       Z      MW      MW     DENS       DENS'
  write(*,'(A)') '  (atm)   phase    gas     liq    gas     liq      gas       liq'
  write(*,'(54X, ''(kg / m3 )'', /)')
  do s = 1, 3
    write(*,'(F8.1, I5, F11.4, F8.4, F8.1, F8.1, F9.1, F9.1)') p(s), int(nph(s)) + 1, tab(s,2), tab(s,1), &
      tab(s,8), tab(s,7), tab(s,4), tab(s,3)
  end do
  write(*,'(/, /, ''   PRES.    MOL.GAS    MASS.GAS    RELATIV     LIQUID DROPOUT'')')
  write(*,'(''   (atm)    FRAC.      FRAC.       VOLUME      % OF DEW VOL.'', /)')
  do s = 1, 3
    write(*,'(F8.1, F10.4, F12.4, F12.4, F14.2)') p(s), v(s), tab(s,9), tab(s,11), tab(s,10)
  end do

  write(*,'(A)') '@ktables'
  write(*,'(/, 10X, '' ***** Ki-VALUES FROM THE PR EOS *****'', /, /, 20X, ''PRESSURE (ATM)'', /)')
  write(*,'(1X, ''COMP.'', 12F10.2, /)') (p(s), s = 1, 3)
  do i = 1, 3
    write(*,'(1X, I3, 2X, 12F10.5)') i, (keos(s,i), s = 1, 3)
  end do
  write(*,'(/, 10X, '' ***** Ki-VALUES FROM THE Ki-EQU. *****'', /, /, 12X, '' Ln(KiP) = (a + bP) + (c + dP) * Fni'', &
    & /, /, 8X, '' where Fni = Ln(Pci)[1/TBi-1/T]/[1/TBi-1/Tci]'', /, /, 8X, ''       a = '', G14.8, ''  b = '', G14.8, &
    & /, /, 8X, ''       c = '', G14.8, ''  d = '', G14.8, /, /, 20X, ''PRESSURE (ATM)'', /)') a, b, c, d
  write(*,'(1X, ''COMP.'', 12F10.2, /)') (p(s), s = 1, 3)
  do i = 1, 3
    write(*,'(1X, I3, 2X, 12F10.5)') i, (keq(s,i), s = 1, 3)
  end do

  write(*,'(A)') '@kij'
  write(*,'(15X, ''***** BINARY Kij *****'', /)')
  do i = 1, 3
    write(*,'(5X, 7F8.5)') kij(i,:)
  end do

  write(*,'(A)') '@saturation point'
  write(*,'(/, /, 10X, ''***** SATURATION POINT PROPERTIES *****'', /)')
  write(*,'(/, 12X, ''PRESSURE = '', F10.4, '' ATM'', '' = '', F10.4, '' BAR'', /, /, 12X, ''VOLUME   = '', F10.4, &
    & '' M3/KMOL'', /)') psat, 1.01325 * psat, vsat / 1000d0
  write(*,'(A)') '@bubble point'
  write(*,'(/, /, 10X, ''***** BUBBLE POINT PROPERTIES *****'', /)')
  write(*,'(/, 12X, ''PRESSURE = '', F10.4, '' ATM'', '' = '', F10.4, '' BAR'', /, /, 12X, ''VOLUME   = '', F10.4, &
    & '' M3/KMOL'', /)') psat, 1.01325 * psat, vsat / 1000d0
  write(*,'(A)') '@undetermined'
  write(*,'(/, 12X, ''PRESSURE = '', F10.4, '' ATM'', '' = '', F10.4, '' BAR'', /, /, 12X, ''VOLUME   = '', F10.4, &
    & '' M3/KMOL'', /)') psat, 1.01325 * psat, vsat / 1000d0
end program
