/*
 * Factors a symmetric sparse matrix, given as its upper triangle in compressed columns, with
 * CHOLMOD, and solves with that factor. Factorize checks the input, then analyses and factors it.
 * It returns false when the matrix proves not positive definite, either by CHOLMOD's status or by
 * the pivot test, so that the caller can take another solver; other failures throw EKPError. When
 * FCopyFactor is set and the factor is a simplicial LDL', the factor is copied into TLdlSolve, and
 * the solves then work in its workspace in factor order instead of calling cholmod_solve2. TImpl
 * owns all CHOLMOD memory and reuses the solve buffers from one call to the next.
 */
#include "model/fe/CholmodSolver.h"

#include "model/base/KPError.h"
#include "model/fe/LdlSolve.h"

#include <cholmod.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Turns CHOLMOD's error codes into German reasons; any other code, a warning included, reads as
// unknown.
QString CholmodStatusText(int Status)
{
    switch (Status) {
    case CHOLMOD_OUT_OF_MEMORY:
        return QStringLiteral("nicht genügend Speicher");
    case CHOLMOD_TOO_LARGE:
        return QStringLiteral("das Gleichungssystem ist zu groß");
    case CHOLMOD_INVALID:
        return QStringLiteral("ungültige Eingabe");
    case CHOLMOD_NOT_POSDEF:
        return QStringLiteral("die Matrix ist nicht positiv definit");
    default:
        return QStringLiteral("unbekannter Fehler");
    }
}

// Never returns; the message names the number of unknowns, the reason and the raw status.
[[noreturn]] void Fail(int N, int Status)
{
    throw EKPError(
        QStringLiteral(
            "Das Gleichungssystem (%1 Unbekannte) kann nicht gelöst werden: %2 (CHOLMOD-Status %3).")
            .arg(N)
            .arg(CholmodStatusText(Status))
            .arg(Status));
}

// Without a branch per value, so that the test runs at the speed of memory.
bool AllFinite(std::span<const double> X)
{
    bool finite = true;
    for (const double v : X) finite &= v - v == 0; // NaN for an infinity or a NaN
    return finite;
}

// A pivot of an LDL' factor at most this fraction of its diagonal entry
// means a matrix that is singular to rounding.
constexpr double PivotTolerance = 1e-12;

// The simplicial LDL' factorisation does not stop at a negative or vanishing
// pivot as the LL' forms do: D must be clearly positive for the factor to be
// a Cholesky factor.
bool PivotsPositive(const cholmod_factor* L, std::span<const int> Ap, std::span<const int> Ai,
                    std::span<const double> Ax)
{
    // A supernodal factor is always LL', so only a simplicial LDL' factor reaches the loop.
    if (L->is_ll || L->is_super) return true;
    const int* lp = static_cast<const int*>(L->p);
    const double* lx = static_cast<const double*>(L->x);
    const int* perm = static_cast<const int*>(L->Perm);
    const size_t n = L->n;
    for (size_t j = 0; j < n; ++j) {
        // The diagonal entry of the column is its last: rows ascend.
        const int col = perm ? perm[j] : static_cast<int>(j);
        const int last = Ap[static_cast<size_t>(col) + 1] - 1;
        // A column whose last stored entry is not on the diagonal counts as having diagonal 0, so
        // the test reduces to d > 0.
        const double diagonal = last >= Ap[static_cast<size_t>(col)] && Ai[static_cast<size_t>(last)] == col
                                    ? Ax[static_cast<size_t>(last)]
                                    : 0;
        // The first entry of a simplicial column is its diagonal, which holds D.
        const double d = lx[lp[j]];
        // For example, a diagonal of 4e6 needs d above 4e-6, so d = 1e-7 fails even though it is
        // positive; a NaN fails both negated tests.
        if (!(d > PivotTolerance * std::fabs(diagonal)) || !(d > 0)) return false;
    }
    return true;
}

} // namespace

// The CHOLMOD objects; every pointer is owned and freed through Common.
struct TCholmodSolver::TImpl {
    cholmod_common Common;
    cholmod_factor* L = nullptr;
    // Solution and workspaces of cholmod_solve2, kept so that a solve
    // allocates nothing.
    cholmod_dense* X = nullptr;
    cholmod_dense* Y = nullptr;
    cholmod_dense* E = nullptr;
    // The simplicial factor copied for fast solves.
    TLdlSolve Ldl;
    // RhsBuffer() where CHOLMOD solves.
    std::vector<double> Rhs;

    TImpl()
    {
        cholmod_start(&Common);
        // Failures are reported through the status, never printed.
        Common.print = 0;
        Common.error_handler = nullptr;
    }
    // The factor and buffers are freed before cholmod_finish, while Common is still valid.
    ~TImpl()
    {
        FreeAll();
        cholmod_finish(&Common);
    }
    // A copy would free the same CHOLMOD objects twice.
    TImpl(const TImpl&) = delete;
    TImpl& operator=(const TImpl&) = delete;

    // Each CHOLMOD free call sets its pointer back to null, so FreeAll may run more than once,
    // from Clear and from the destructor.
    void FreeAll()
    {
        if (L) cholmod_free_factor(&L, &Common);
        if (X) cholmod_free_dense(&X, &Common);
        if (Y) cholmod_free_dense(&Y, &Common);
        if (E) cholmod_free_dense(&E, &Common);
        Ldl.Clear();
    }
};

TCholmodSolver::TCholmodSolver() : FImpl(std::make_unique<TImpl>()), FSplitFrom(TLdlSolve::DefaultSplitFrom)
{
}

TCholmodSolver::~TCholmodSolver() = default;

// With FSize at 0, RhsBuffer gives an empty span until the next factor.
void TCholmodSolver::Clear()
{
    FImpl->FreeAll();
    FSize = 0;
}

long TCholmodSolver::FactorNonzeros() const
{
    const cholmod_factor* l = FImpl->L;
    // A supernodal factor counts the whole size of its value array. A simplicial factor sums the
    // entries per column, e.g. columns of 1, 2 and 3 entries give 6.
    if (!l || l->is_super) return l ? static_cast<long>(l->xsize) : 0;
    const int* nz = static_cast<const int*>(l->nz);
    long total = 0;
    for (size_t j = 0; j < l->n; ++j) total += nz[j];
    return total;
}

bool TCholmodSolver::Factorized() const
{
    return FImpl->L != nullptr;
}

bool TCholmodSolver::Factorize(int N, std::span<const int> Ap, std::span<const int> Ai,
                               std::span<const double> Ax)
{
    // Clearing first means a call that fails leaves no factor, so Factorized() returns false.
    Clear();
    if (N <= 0)
        throw EKPError(
            QStringLiteral("Das Gleichungssystem kann nicht gelöst werden: es hat keine Unbekannten."));
    // Checks the compressed-column shape. N = 3 needs 4 column starts beginning at 0, and an
    // Ap.back() of 7 needs at least 7 entries in both Ai and Ax.
    if (Ap.size() != static_cast<size_t>(N) + 1 || Ap.front() != 0 || Ap.back() < 0 ||
        Ai.size() < static_cast<size_t>(Ap.back()) || Ax.size() < static_cast<size_t>(Ap.back()))
        Fail(N, CHOLMOD_INVALID);
    const size_t nnz = static_cast<size_t>(Ap.back());
    // Values that are not finite are refused before CHOLMOD sees them; the message counts rows
    // from 1.
    for (size_t p = 0; p < nnz; ++p)
        if (!std::isfinite(Ax[p]))
            throw EKPError(
                QStringLiteral("Das Gleichungssystem (%1 Unbekannte) kann nicht gelöst werden: die Matrix "
                               "enthält in Zeile %2 einen Wert, der keine endliche Zahl ist.")
                    .arg(N)
                    .arg(Ai[p] + 1));
    cholmod_common& c = FImpl->Common;
    c.supernodal = FFactorKind == TFactorKind::Simplicial   ? CHOLMOD_SIMPLICIAL
                   : FFactorKind == TFactorKind::Supernodal ? CHOLMOD_SUPERNODAL
                                                            : CHOLMOD_AUTO;
    // stype 1: only the upper triangle is given and used.
    cholmod_sparse* a = cholmod_allocate_sparse(static_cast<size_t>(N), static_cast<size_t>(N), nnz, 1, 1, 1,
                                                CHOLMOD_REAL, &c);
    if (!a) Fail(N, c.status);
    // CHOLMOD's int interface stores int indices, so the spans are copied byte for byte.
    std::memcpy(a->p, Ap.data(), Ap.size() * sizeof(int));
    std::memcpy(a->i, Ai.data(), nnz * sizeof(int));
    std::memcpy(a->x, Ax.data(), nnz * sizeof(double));
    // cholmod_analyze chooses the fill-reducing ordering whose Perm the solves use later.
    cholmod_factor* l = cholmod_analyze(a, &c);
    if (!l) {
        const int status = c.status;
        cholmod_free_sparse(&a, &c);
        Fail(N, status);
    }
    const int ok = cholmod_factorize(a, l, &c);
    // The status is saved before a is freed, so that Fail reports the factorisation's own status.
    const int status = c.status;
    cholmod_free_sparse(&a, &c);
    // A matrix that is not positive definite stops the factorisation at
    // column l->minor; that is the caller's cue to use a general solver.
    if (ok && status == CHOLMOD_NOT_POSDEF) {
        cholmod_free_factor(&l, &c);
        return false;
    }
    // Any other failure, or a factor that stopped early (minor < n), throws; a failure that left
    // the status at OK is reported as invalid input.
    if (!ok || status < CHOLMOD_OK || l->minor < l->n) {
        cholmod_free_factor(&l, &c);
        Fail(N, status == CHOLMOD_OK ? CHOLMOD_INVALID : status);
    }
    if (!PivotsPositive(l, Ap, Ai, Ax)) {
        cholmod_free_factor(&l, &c);
        return false;
    }
    // Only a factor that has passed every check is kept, and FSize follows it.
    FImpl->L = l;
    FSize = N;
    // Only a simplicial LDL' factor is copied; otherwise Ldl stays empty and every solve goes
    // through cholmod_solve2.
    if (FCopyFactor && !l->is_ll && !l->is_super) {
        const size_t n = l->n;
        try {
            FImpl->Ldl.Build(N, {static_cast<const int*>(l->p), n}, {static_cast<const int*>(l->nz), n},
                             {static_cast<const int*>(l->i), l->nzmax},
                             {static_cast<const double*>(l->x), l->nzmax}, FSplitFrom,
                             FMaxSplitLevels > 0 ? FMaxSplitLevels : TLdlSolve::DefaultLevels());
        } catch (...) {
            // A failed copy also drops the factor, so the solver is left unfactored while the
            // error passes on.
            Clear();
            throw;
        }
    }
    return true;
}

// Empty when there is no factor or no ordering; factor order is then matrix order.
std::span<const int> TCholmodSolver::Permutation() const
{
    const cholmod_factor* l = FImpl->L;
    if (!l || !l->Perm) return {};
    return {static_cast<const int*>(l->Perm), l->n};
}

// With the copy, B is gathered into factor order, solved there and scattered back. For perm = {2,
// 0, 1}, B[2] goes into work[0], and x[0] is written to X[2].
void TCholmodSolver::Solve(const double* B, double* X)
{
    TImpl& m = *FImpl;
    if (m.Ldl.Empty()) {
        // CHOLMOD_A solves with A itself and applies the permutation inside CHOLMOD.
        const std::span<const double> x = SolveSystem(CHOLMOD_A, B);
        std::memcpy(X, x.data(), x.size_bytes());
        return;
    }
    const std::span<const int> perm = Permutation();
    const std::span<double> work = m.Ldl.Workspace();
    if (perm.empty())
        std::memcpy(work.data(), B, work.size_bytes());
    else
        for (size_t i = 0; i < perm.size(); ++i) work[i] = B[perm[i]];
    const std::span<const double> x = SolveWork();
    if (perm.empty())
        std::memcpy(X, x.data(), x.size_bytes());
    else
        for (size_t i = 0; i < perm.size(); ++i) X[perm[i]] = x[i];
}

// B must already be in factor order; the copy is skipped when B is the buffer itself.
std::span<const double> TCholmodSolver::SolvePermuted(const double* B)
{
    const std::span<double> rhs = RhsBuffer();
    if (B != rhs.data()) std::memcpy(rhs.data(), B, rhs.size_bytes());
    return SolveRhsBuffer();
}

// When the copy exists, the buffer is its workspace, so filling it and calling SolveRhsBuffer
// needs no further copy.
std::span<double> TCholmodSolver::RhsBuffer()
{
    TImpl& m = *FImpl;
    if (!m.Ldl.Empty()) return m.Ldl.Workspace();
    m.Rhs.resize(static_cast<size_t>(FSize));
    return m.Rhs;
}

std::span<const double> TCholmodSolver::SolveRhsBuffer(bool CheckFinite)
{
    TImpl& m = *FImpl;
    if (!m.Ldl.Empty()) return SolveWork(CheckFinite);
    m.Rhs.resize(static_cast<size_t>(FSize));
    // CHOLMOD_LDLt solves with the factor alone, without the permutation, so the buffer is in
    // factor order on both paths.
    return SolveSystem(CHOLMOD_LDLt, m.Rhs.data(), CheckFinite);
}

void RaiseNoFiniteSolution(long Unknowns)
{
    throw EKPError(QStringLiteral("Das Gleichungssystem (%1 Unbekannte) hat keine endliche Lösung.").arg(Unknowns));
}

// The copy solves in place, so the result is the workspace, which the next solve overwrites.
std::span<const double> TCholmodSolver::SolveWork(bool CheckFinite)
{
    TImpl& m = *FImpl;
    m.Ldl.SolveWorkspace();
    const std::span<const double> x = m.Ldl.Workspace();
    if (CheckFinite && !AllFinite(x)) RaiseNoFiniteSolution(FSize);
    return x;
}

double TCholmodSolver::MeanBlockWidth() const
{
    return FImpl->Ldl.MeanBlockWidth();
}

double TCholmodSolver::TopShare() const
{
    return FImpl->Ldl.TopShare();
}

int TCholmodSolver::SplitLevels() const
{
    return FImpl->Ldl.Levels();
}

int TCholmodSolver::SolveThreads() const
{
    return FImpl->Ldl.Empty() ? 1 : FImpl->Ldl.Threads();
}

// Takes effect at the next Factorize, which passes it to Build.
void TCholmodSolver::SetSplitFrom(long V)
{
    FSplitFrom = V;
}

std::span<const double> TCholmodSolver::SolveSystem(int System, const double* B, bool CheckFinite)
{
    TImpl& m = *FImpl;
    if (!m.L) throw EKPError(QStringLiteral("Das Gleichungssystem ist nicht zerlegt."));
    // B as a dense column that CHOLMOD only reads.
    cholmod_dense b{};
    // b borrows B without copying it: one dense column of FSize rows whose leading dimension is
    // also FSize.
    b.nrow = b.nzmax = b.d = static_cast<size_t>(FSize);
    b.ncol = 1;
    b.x = const_cast<double*>(B);
    b.xtype = CHOLMOD_REAL;
    b.dtype = CHOLMOD_DOUBLE;
    // X, Y and E are allocated by the first call and reused by later ones, so repeated solves
    // allocate nothing.
    if (!cholmod_solve2(System, m.L, &b, nullptr, &m.X, nullptr, &m.Y, &m.E, &m.Common))
        Fail(FSize, m.Common.status);
    // The result lives in m.X and is overwritten by the next solve.
    const std::span<const double> x(static_cast<const double*>(m.X->x), static_cast<size_t>(FSize));
    if (CheckFinite && !AllFinite(x)) RaiseNoFiniteSolution(FSize);
    return x;
}
