! Writes the expected texts of the formatted-writer cases of test_format.cpp with gfortran's run-time
! library: for each case a line "@<name>" and then the records that the case writes. The test
! FormatOracle.TableMatchesGfortran compiles and runs this program and compares its output with the
! table in test_format.cpp; keep the two in the same order when a case is added.
program format_oracle
  use, intrinsic :: ieee_arithmetic
  implicit none
  integer :: i
  integer(8) :: k8
  real(8) :: a(12), pinf, ninf, qnan
  real(4) :: tenth, below
  character(len=6) :: fixed6

  pinf = ieee_value(pinf, ieee_positive_inf)
  ninf = ieee_value(ninf, ieee_negative_inf)
  qnan = ieee_value(qnan, ieee_quiet_nan)
  tenth = 0.1
  below = transfer(int(z'3DCCCCC6'), below)   ! 0.0999999493..., just below 0.1 in single precision
  a = [(dble(i), i = 1, 12)]
  fixed6 = 'ab'

  write(*,'(A)') '@F leading zero'
  write(*,'(F4.2, 1X, F3.2, 1X, F5.2, 1X, F5.0, 1X, F2.0)') 0.5d0, 0.5d0, 0.5d0, 0.3d0, 0.3d0
  write(*,'(A)') '@F negative values'
  write(*,'(F4.2, 1X, F6.2, 1X, F3.1, 1X, F6.2, 1X, F9.3)') -0.5d0, -0.001d0, -0.04d0, -0.0d0, -123.4567d0
  write(*,'(A)') '@F rounding of halves'
  write(*,'(F5.2, F5.2, F5.1, F5.0, F5.0, F8.3)') 0.125d0, 0.375d0, 0.25d0, 2.5d0, 3.5d0, 1.0005d0
  write(*,'(A)') '@F overflow'
  write(*,'(F10.3, 1X, F4.1, 1X, F2.0, 1X, F3.3)') 1.0d7, 99.96d0, -0.3d0, 0.5d0
  write(*,'(A)') '@F and E of a float'
  write(*,'(F12.9, 1X, E16.9, 1X, F9.5)') tenth, tenth, tenth
  write(*,'(A)') '@E mantissa form'
  write(*,'(E12.4, E13.4, E11.4, E10.4, E9.4, E8.3)') 1234.5678d0, -0.000123456d0, 0.99995d0, -0.5d0, 0.5d0, -0.5d0
  write(*,'(A)') '@E three-digit exponents'
  write(*,'(E12.4, E12.4, E12.4, E11.4)') 1.0d100, 1.0d-100, -1.5d-200, 1.0d-99
  write(*,'(A)') '@E zero and exponent digits'
  write(*,'(E12.4, E12.4, E14.5E4, E10.2E1, E10.2E1)') 0.0d0, -0.0d0, 3.0d-6, 0.5d0, 0.5d-10
  write(*,'(A)') '@ES'
  write(*,'(ES13.4E3, ES13.4E3, ES13.4E4, ES13.4, ES13.4, ES8.1, ES6.1)') &
      3.0d-6, -1234.56789d0, 0.0d0, 3.0d-106, 2.5d0, -0.5d0, 0.5d0
  write(*,'(A)') '@G fixed range'
  write(*,'(G12.4, "|", G12.4, "|", G12.4, "|", G10.3, "|", G9.4, "|")') 1.5d0, 0.099999d0, 9999.4d0, -0.5d0, 0.5d0
  write(*,'(A)') '@G exponent range'
  write(*,'(G12.4, "|", G12.4, "|", G10.3, "|", G10.2, "|", G10.3, "|")') 0.09999d0, 9999.5d0, 5.0d300, 123456.0d0, 5.0d-300
  write(*,'(A)') '@G zero'
  write(*,'(G12.4, "|", G10.4, "|")') 0.0d0, -0.0d0
  write(*,'(A)') '@G range bounds'
  write(*,'(G9.1, "|", G10.2, "|", G12.6, "|", G12.6, "|")') 0.95d0, 9.95d0, below, dble(below)
  write(*,'(A)') '@G fixed form too wide'
  write(*,'(G8.4, "|", G6.4, "|", G9.4, "|")') 0.5d0, 1234.0d0, -0.5d0
  write(*,'(A)') '@G of an integer, a logical and a text'
  write(*,'(G10.2, G10.2, G10.2)') 5, .true., 'abc'
  write(*,'(A)') '@I'
  write(*,'(I5, I2, I3.3, I4.3, I3.0, I6.4, I2.2, I4)') -12, -12, 7, -7, 0, -7, 123, 0
  write(*,'(A)') '@I extremes'
  k8 = -huge(k8) - 1
  write(*,'(I11, 1X, I10, 1X, I20, 1X, I10)') -huge(i) - 1, huge(i), k8, k8
  write(*,'(A)') '@A'
  write(*,'(A3, "|", A8, "|", A, "|", A, "|", A4, "|", A)') 'abcdef', 'abc', 'it''s', fixed6, 'xy', 'view'
  write(*,'(A)') '@L'
  write(*,'(L4, L1, L2)') .true., .false., .true.
  write(*,'(A)') '@X and T banner'
  write(*,'(1X, 70("*") / 1X, "**", T70, "**" / 1X, "**", T24, "MRX-CO2", A14, T70, "**")') '-v2013_12     '
  write(*,'(A)') '@T to the left'
  write(*,'(5X, "ab", T3, "c", 4X, "d")')
  write(*,'(A)') '@trailing X'
  write(*,'(A, 5X)') 'ab'
  write(*,'(A, 5X, "|")') 'ab'
  write(*,'(A)') '@labels with quotes'
  write(*,'(''it''''s'', 2X, "say ""hi""", A)') '!'
  write(*,'(A)') '@leading slash'
  write(*,'(/, 9X, "NC", /, 9X, I2)') 3
  write(*,'(A)') '@repeated slash'
  write(*,'("a", 2/, "b", /)')
  write(*,'(A)') '@groups with repeat counts'
  write(*,'(1X, 3(I2, 1X), 2(2(F4.1)), 3("-"))') 1, 2, 3, 1.0d0, 2.0d0, 3.0d0, 4.0d0
  write(*,'(A)') '@reversion to the last group'
  write(*,'(1X, I2, 2(I3, 3(F5.1)), "x")') 1, 2, 1.d0, 2.d0, 3.d0, 4, 5.d0, 6.d0, 7.d0, 8, 9.d0
  write(*,'(A)') '@reversion to the first item'
  write(*,'(/, 9X, "CF", 5X, /, 10ES13.4E3)') a
  write(*,'(A)') '@reversion with nested groups'
  write(*,'(1X, "head", 2(1X, 2(I2), "|"), " tail")') (i, i = 1, 11)
  write(*,'(A)') '@fewer values than items'
  write(*,'("h", I3, /, "i", I3, "j")') 1
  write(*,'(1X, 3F6.2)') 1.0d0, 2.0d0
  write(*,'(A)') '@no values'
  write(*,'(1X, "**", 2X, I3, "never")')
  write(*,'(I3)')
  write(*,'(A)') '@runs of values'
  write(*,'(1X, 5F6.1)') a
  write(*,'(1X, 5F6.1)') a(1:3)
  write(*,'(1X, I2, 3(1X, A2), L2)') 7, 'ab', 'cd', 'ef', .false.
  write(*,'(A)') '@non-finite values'
  write(*,'(F10.3, F10.3, F8.3, F8.3, F4.3, F4.3, F3.3, F2.1, E12.4, G12.4)') &
      qnan, ninf, pinf, ninf, pinf, ninf, ninf, qnan, pinf, ninf
  write(*,'(A)') '@list integers'
  write(*,*) 1, -huge(i) - 1, huge(i), 0
  write(*,'(A)') '@list long integers'
  write(*,*) 5_8, k8
  write(*,'(A)') '@list doubles'
  write(*,*) 1.0d0, -1.0d0, 0.1d0, 1.0d20, 1.0d-5, 0.0d0, -0.0d0
  write(*,*) 1.0d15, 1.0d16, 1.0d17, 0.09999999999999999d0, 1.0d300, 123.456d0
  write(*,'(A)') '@list floats'
  write(*,*) 1.0, -1.0, tenth, 1.0e20, 1.0e-5, 0.0, 1.0e8, 1.0e9, below
  write(*,'(A)') '@list texts and logicals'
  write(*,*) 'abc', 'def', 1, 'x', .true., 2.5d0, .false., fixed6, 'z'
  write(*,'(A)') '@list long record'
  write(*,*) (i, i = 1, 30)
  write(*,'(A)') '@list without values'
  write(*,*)
  write(*,*) (i, i = 1, 0)
  write(*,*) ''
  write(*,'(A)') '@list non-finite values'
  write(*,*) pinf, ninf, qnan, real(pinf), real(qnan)
end program format_oracle
