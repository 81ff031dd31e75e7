{ note }
A
PROCESS;
}
B /* x */
C -- keep
	PROCESS; 
} x
D