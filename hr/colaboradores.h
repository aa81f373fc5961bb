#pragma once

// The employee register (RH_COLABORADORES) with its photo, its six histories and its notes,
// saved by one rules function in one transaction: the row, every history row (rewritten at each
// save), the new notes and the photo stand or fall together. The code is reserved at the save.
// Rights: "Departamento Pessoal" 1/1. Rows of the current company only.

#include "hr/rh_comum.h"

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace tarvo::hr {

// The six histories, in the order the save stores them.
enum class Historico { Ferias, ContribSind, Afastamento, AltCargoSetor, AjusteSalarial, Documentos };
inline constexpr int kHistoricos = 6;
QString TabelaHistorico(Historico h); // "RH_FERIAS" …

// A note of the experience log; codMsg 0 until its first save numbers it.
struct NotaExperiencia {
    int codMsg = 0;
    QDateTime dataHora;
    QString msg;
    QString usuario; // the author's full name
};

struct ColaboradorRH {
    int codigo = 0;   // 0 while new
    LinhaRH campos;   // the row's columns (company, code and stamps are set by the save)
    QList<LinhaRH> historicos[kHistoricos];
    QList<NotaExperiencia> experiencias;
    // nullopt: the photo was not touched; empty: removed; otherwise the JPEG to store.
    std::optional<QByteArray> foto;

    QList<LinhaRH> &historico(Historico h) { return historicos[static_cast<int>(h)]; }
    const QList<LinhaRH> &historico(Historico h) const
    {
        return historicos[static_cast<int>(h)];
    }
};

// The register's editable columns (neither company, code nor stamps).
QStringList ColunasColaborador();

// The checks of "Salvar" in their order: required fields (ValidaDados), dates (ValidaDatas;
// `afastamentoAtual` is the leave list's current row, or null), the registration number and the
// CPF unique in the company (the employee's own row not counting), then the CPF's length after
// its punctuation is dropped: the digits-only text is put back into campos["CPF"].
RecusaRH ValidaColaborador(db::Database &db, int empresa, ColaboradorRH &c,
                           const LinhaRH *afastamentoAtual, const QString &apelido);

// The save: the checks again, the right, then one transaction (retried on a conflict). A new
// employee gets its code here. A photo that cannot be stored fails the whole save with
// "Erro ao salvar imagem do Colaborardo! Msg.Original: …". A concurrent save that took the
// registration number or the CPF is refused with the same message as the check.
RecusaRH GravaColaborador(db::Database &db, ColaboradorRH &c, const UsuarioRH &quem,
                          const LinhaRH *afastamentoAtual = nullptr);

// The company's employee with its histories, notes and photo; nullopt when none.
std::optional<ColaboradorRH> CarregaColaborador(db::Database &db, int empresa, int codigo);
// The photo alone (empty when none).
QByteArray CarregaImagemColaborador(db::Database &db, int empresa, int codigo);

// PesquisaColaboradores: the company's rows whose code, name or CPF (coluna) equals the text or
// contains it; every row of the company with `todos`. Ordered by that column.
db::RowSet PesquisaColaboradores(db::Database &db, int empresa, const QString &coluna,
                                 const QString &texto, bool semelhanca, bool todos);

ConsultaRH ConsultaColaboradores(int empresa, const QString &coluna, const QString &texto,
                                 bool semelhanca, bool todos);

// The reference lists of the register: the states by abbreviation and the company's cities by
// name (code, name, state).
QStringList EstadosRH(db::Database &db);
struct CidadeRH {
    int codigo = 0;
    QString nome;
    QString uf;
};
QList<CidadeRH> CidadesRH(db::Database &db, int empresa);
// The company's banks by name (the FGTS bank stores the name).
QStringList BancosRH(db::Database &db, int empresa);

// Deletes the company's employee with its histories, notes and photo (right 1/1 Excluir).
void ExcluiColaborador(db::Database &db, int codigo, const UsuarioRH &quem);

} // namespace tarvo::hr
