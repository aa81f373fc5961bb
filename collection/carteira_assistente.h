#pragma once

// The collection portfolio as the portfolio wizard edits it: one CB_CARCOB row (column name to
// value) with its CB_CONFIG_ADIC option texts, read by key and saved whole — the row and its
// options in one transaction, after the user's right in "Assistente de Boletos" is checked.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct ChaveCarteira {
    int empresa = 0;
    QString banco;
    QString carteira;
};

struct CarteiraEditada {
    QVariantMap campos; // CB_CARCOB columns, upper case
    QStringList opcoes; // DADO_CONFIG of each option row, in list order
    // The counters (NOSSONUMERO, SEQ_REMESSA) as last read or saved: a save writes back only
    // those typed anew, so boletos and files issued meanwhile keep their numbers.
    QVariantMap contadoresLidos;
    ChaveCarteira chave() const;
};

struct CarteiraListada {
    ChaveCarteira chave;
    QString descricao;
};

// The wizard's menu row, whose rights guard the save.
QString RotinaAssistenteCarteira(); // "Assistente de Boletos"

// The columns the wizard maintains (every CB_CARCOB column but the three no window keeps).
const QStringList &ColunasCarteiraAssistente();

// A new portfolio of the company with the register's defaults.
CarteiraEditada NovaCarteiraCobranca(int empresa);

// The company's portfolios ordered by description.
QList<CarteiraListada> CarteirasDaEmpresa(db::Database &db, int empresa);

// One portfolio with its options (ordered by text); nothing when it is not there.
std::optional<CarteiraEditada> LeCarteiraCobranca(db::Database &db, const ChaveCarteira &chave);
QStringList LeOpcoesCarteira(db::Database &db, const ChaveCarteira &chave);

// Whether a portfolio of that code exists in any company (the code stays unique across them).
bool CodigoCarteiraExiste(db::Database &db, const QString &codigo);

// Whether the user may change a portfolio's dynamic boleto text (stored SQL): the
// administrator right of the company, and nothing less.
bool PodeEditarTextoLivre(db::Database &db, int empresa, int usuario);
QString SemDireitoTextoLivre();

struct ResultadoGravacaoCarteira {
    bool ok = false;
    QString mensagem; // the failure's message, kind "E"
};

// Saves the portfolio and its options in one transaction: `original` is the key the row had
// when it was read (nothing for a new one); the options follow the row's current key. A
// failure rolls back both with the message of the step that failed. The user needs the
// routine's Incluir right for a new portfolio and Alterar for an existing one, and may only
// change a portfolio of the current company; a changed dynamic text needs
// PodeEditarTextoLivre and must be one SELECT.
ResultadoGravacaoCarteira GravaCarteiraCobranca(db::Database &db, int empresaAtual, int usuario,
                                                CarteiraEditada &carteira,
                                                const std::optional<ChaveCarteira> &original);

} // namespace tarvo::receivables
