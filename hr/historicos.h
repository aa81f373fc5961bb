#pragma once

// The rules of the employee's six histories while the employee is being inserted or altered:
// numbering, the checks of each page's "Salvar" and "Remover", and what a posted or removed
// row sets on the employee (position, sector, hours, codes, salary). The lists stay in memory
// until the employee's save (colaboradores.h).

#include "hr/cargos_setores.h"
#include "hr/rh_comum.h"

#include <QStringList>

#include <optional>

namespace tarvo::hr {

QStringList TiposAjusteSalarial(); // "Salário Base", "Dissídio", "Promoção"
QStringList TiposDocumento();      // "CPF" 0 … "Outros" 7
QStringList CoresColaborador();
QStringList Escolaridades();

// The next number: the last row's column plus 1 (1 for an empty list).
int ProximoRegistro(const QList<LinhaRH> &lista, const QString &coluna = QStringLiteral("REGISTRO"));

// "Salvar" of each page: the first failing check.
RecusaRH ValidaAlteracaoCargo(const LinhaRH &linha, const QString &apelido);
RecusaRH ValidaAjusteSalarial(const LinhaRH &linha, const QString &apelido);
RecusaRH ValidaFerias(const LinhaRH &linha, const QString &apelido);
RecusaRH ValidaAfastamento(const LinhaRH &linha, const QString &apelido);
RecusaRH ValidaDocumento(const LinhaRH &linha, const QString &apelido);

// A position change posted: the employee takes its names, the position's hours and both codes.
void AplicaAlteracaoCargo(LinhaRH &colaborador, const LinhaRH &linha,
                          const std::optional<Cargo> &cargo, const std::optional<Setor> &setor);
// A salary adjustment posted (only then: a refused or cancelled row leaves the salary).
void AplicaAjusteSalarial(LinhaRH &colaborador, const LinhaRH &linha);

// "Adicionar" on "Salários": refused while the employee has no position.
RecusaRH PodeAdicionarAjuste(const LinhaRH &colaborador, const QString &apelido);
// "Remover": only the row of the current position and sector; only an adjustment of the
// current position.
RecusaRH PodeRemoverAlteracaoCargo(const LinhaRH &colaborador, const LinhaRH &linha,
                                   const QString &apelido);
RecusaRH PodeRemoverAjuste(const LinhaRH &colaborador, const LinhaRH &linha,
                           const QString &apelido);
// After a position change is removed the employee follows the row the list then stands on
// (none: all emptied): names, the position's hours and, unlike before, the codes too.
void RestauraCargoSetor(LinhaRH &colaborador, const LinhaRH *linhaAtual,
                        const std::optional<Cargo> &cargo, const std::optional<Setor> &setor);

// The floor salary plus the percentage of it, to cents (half away from zero).
double SalarioPorPercentual(double piso, double percentual);

} // namespace tarvo::hr
