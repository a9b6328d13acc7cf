! The listing AUXVECTOR.DAT of the one-triangle mesh of test_mesh_cv.cpp (element 3 1 2), written with
! list-directed output: the lines that test expects.
program aux
  implicit none
  integer :: v, k, nve(3), loc(3)
  nve = (/3, 1, 2/)
  loc = (/2, 3, 1/)   ! local number of vertex k in the element
  write(*,*) ' indf    '
  do v = 1, 3
    write(*,*) ' i ', v, ' indf ', 0, 0, 0
  end do
  write(*,*) ' indf    '
  write(*,*) ' Inside linku '
  do v = 1, 3
    write(*,*) ' Control volume: ', v
    write(*,*) ' Number of neighbours: ', 3
    write(*,*) ' Position of control volume i=', v, v
    do k = 1, 3
      write(*,*) ' neighborhs : ', k
      write(*,*) ' SCV ', loc(k), ' of element ', 1, ' ipelem ', 1
    end do
  end do
  write(*,*) ' NOE NOV ', 1, 3
end program
