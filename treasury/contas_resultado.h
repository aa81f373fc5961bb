#pragma once

// The chart of result accounts (TS_CONTARESULTADO) and an account's link to one cost
// (CT_CUSTO_CONTARESULTADO). Codes have five levels "1", "1.1", "1.1.1", "1.1.1.01",
// "1.1.1.01.0001"; the code and the reduced code are unique over every company.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

// The code edit's text after one key while a new account is typed: a digit gets its level's
// "." in front at lengths 1, 3, 5 and 8, "." is taken only there, Backspace ('\b') takes the
// separator with the digit after it; any other key changes nothing.
QString DigitaCodigoConta(const QString &texto, QChar tecla);
// The stored form: a trailing "." dropped, a level of zeros removed, a level-4 digit padded to
// two and a level-5 part to four digits ("1.1.1.01.5" → "1.1.1.01.0005", "1.1.1.0" → "1.1.1").
QString NormalizaCodigoConta(const QString &codigo);
// The code's parent (the code without its last level), empty for level 1 or a partial code.
QString ContaPai(const QString &codigo);

struct VinculoCustoConta {
    int codCusto = 0;
    std::optional<double> percReajuste;
};

struct ContaResultado {
    int codEmp = 0;
    QString codConta;
    int codReduzido = 0;
    QString descricao, apelido;
    QString flagSintAnalit; // "S" synthetic, "A" analytic
    QString natContas;      // "01" … "05", "09"
    QDate dtCadastro;
    bool efd = false;
    QString codContaEfd;
    bool partVlApropCusto = false;
    QList<VinculoCustoConta> vinculos; // at most one
};

// What refuses a save, with the control to focus ("codigo", "descricao", "reduzido", "tipo",
// "natureza", "efd", "apropriacao") and whether the appropriation page shows.
struct RecusaContaResultado {
    QString mensagem;
    QString campo;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};

// The save's checks in the window's order on the normalised code; `efdAnterior` the EFD code
// the account had when its change began (ignored for a new one).
RecusaContaResultado ValidaContaResultado(db::Database &db, const ContaResultado &conta,
                                          bool nova, const QString &efdAnterior = {});
// Checks, then the account and its link in one transaction; a failing link rolls the account
// back ("Erro ao salvar vinculo Contas de Resultado X Custo! Msg.Original: …"). Throws
// tarvo::Error.
void GravaContaResultado(db::Database &db, ContaResultado conta, bool nova,
                         const QString &efdAnterior = {});
// The second link of an account is refused.
QString RecusaVinculoCusto(int vinculosAtuais);

// The first reference that keeps the account (suppliers, expense accounts, unprocessed titles,
// payable titles, products by its EFD code), empty when none.
QString RecusaExclusaoContaResultado(db::Database &db, int codEmp, int codReduzido);
// Checks again, then deletes the account and its cost link together. Throws tarvo::Error.
void ExcluiContaResultado(db::Database &db, int codEmp, int codReduzido);

// Another account (a different reduced code, any company) with this EFD code.
bool EfdEmUsoPorOutraConta(db::Database &db, const QString &codContaEfd, int codReduzido);

} // namespace tarvo::treasury
