! The echo layouts of the initial-tracer reader, written by gfortran for the reader's test.
program trinit_layouts
  write(*, '(/ 1X I3 '' TRACERS INITIALLY PRESENTED IN THE RESERVOIR'')') 2
  write(*, '(/ 1X ''INIT. CONCENTRATION FOR TRACER '' I5 '' ( '' 2A4 '' ) ( '' 2A4 '' ) '')') 2, '  TR', 'ATER', '    ', ' PPM'
  write(*, '(1X F10.4)') 200.0d0
end program
