#pragma once

// The remittance page of the escritural collection centre: the instalments of the current
// company that can be put on a portfolio, those put on it and waiting for a remittance file,
// and the moves between the two. A move changes an instalment only from the state the user saw
// (another workstation may have moved, remitted or settled it meanwhile) and reports the
// boletos it left alone.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

struct ConsultaParcelas {
    QString sql;
    QVariantList params;
};

struct FiltroParcelasDisponiveis {
    int empresa = 0;
    QList<int> filiais;
    QString banco;    // code of the chosen bank
    QString carteira; // code of the chosen portfolio
    QDate de, ate;    // whole days
    bool emissaoInterna = false; // only instalments with a boleto number; else only without
    enum class Ordem { Vencimento, Titulo, Boleto } ordem = Ordem::Vencimento;
};

// Unpaid, unregistered instalments of the branches whose six marks are empty, on the bank and
// portfolio of their boleto (DEF_BAN_CAR_BOLETOS not "N") or of their payment condition's
// boleto parameter ("N").
ConsultaParcelas ConsultaParcelasDisponiveis(db::Database &db, const FiltroParcelasDisponiveis &f);
// Instalments of the branches put on that bank and portfolio and not yet remitted, by due date
// and title.
ConsultaParcelas ConsultaParcelasGeracao(db::Database &db, int empresa, const QList<int> &filiais,
                                         const QString &banco, const QString &carteira);

struct MovimentoParcelas {
    int parcelas = 0;           // instalments changed
    QList<qlonglong> ignorados; // boletos (BOLID) left as they were
};

// Puts the instalments of each boleto (every instalment of the company with that BOLID) on the
// bank and portfolio with today's date, when all of them are still available; one transaction.
MovimentoParcelas MarcaParcelasGeracao(db::Database &db, int empresa,
                                       const QList<qlonglong> &bolids, const QString &banco,
                                       const QString &carteira);
// Takes the boletos' instalments off their portfolio when none of them was remitted.
MovimentoParcelas DesmarcaParcelasGeracao(db::Database &db, int empresa,
                                          const QList<qlonglong> &bolids);

// The message listing the boletos a move left alone; empty when there are none.
QString MensagemParcelasIgnoradas(const MovimentoParcelas &m);

// Whether the branches share one CNPJ.
bool FiliaisMesmoCNPJ(db::Database &db, int empresa, const QList<int> &filiais);

// Replaces every accented letter by its plain letter in the remittance file (Windows-1252),
// which some banks refuse; the file is rewritten only when it held one. Whether it changed.
bool RetiraAcentosArquivo(const QString &arquivo);

} // namespace tarvo::collection
