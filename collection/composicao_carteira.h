#pragma once

// Composition of a bank collection portfolio: which open instalments go to which bank and
// portfolio in the next remittance. The available instalments and those already composed into
// one portfolio, and the moves between them. A move writes the instalment only while nobody
// else composed it or sent it meanwhile; "all" moves run in one transaction.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace tarvo::db {
class Database;
}

namespace tarvo::receivables {

struct ParcelaComposicao {
    int codEmp = 0;
    int codDiv = 0;
    QString titulo;
    QString tipo;
    QString serie;
    int parcela = 0;
    QDate dtVecto;
    QDate data;
    QDate dtEmissao;
    double vrPar = 0;
    QString codBan; // the listed bank and portfolio (BANCOB / CARCOB in the lower list)
    QString codCar;
    double vlrMinEmi = 0;
    QString nomeFantasia;
    QVariant bolId;
    QString seuNumero;
};

enum class OrdemComposicao { Vencimento, Titulos, Boletos };

struct FiltroComposicao {
    int empresa = 0;
    int filial = 0;          // 0: every branch ("000-TODAS")
    QString banco;           // empty: every bank
    QString carteira;        // empty or "000": every portfolio
    QDate inicio, fim;       // both inclusive
    bool emissaoInterna = false;
    OrdemComposicao ordem = OrdemComposicao::Boletos;
};

// The receivables parameters the lists depend on.
struct ParametrosComposicao {
    QString defBanCarBoletos; // "N": bank and portfolio of the payment condition's link
    int dataEmissaoBoleto = 0; // non-zero: the period filters the boleto's issue date
};
ParametrosComposicao LeParametrosComposicao(db::Database &db);

QList<ParcelaComposicao> ParcelasDisponiveis(db::Database &db, const FiltroComposicao &filtro,
                                             const ParametrosComposicao &parametros);
// Instalments composed into `banco`/`carteira` and not sent yet; outside the portfolio wizard
// only types "PD" and "NF".
QList<ParcelaComposicao> ParcelasCobranca(db::Database &db, int empresa, const QString &banco,
                                          const QString &carteira,
                                          const ParametrosComposicao &parametros,
                                          bool assistenteAberto);

// Whether the bank has a portfolio of the company.
bool BancoCobrancaCadastrado(db::Database &db, int empresa, const QString &banco);

// Puts the instalment into the portfolio, dated today on the server: false when it was no
// longer available (composed, sent, registered or paid meanwhile).
bool ComporParcela(db::Database &db, const ParcelaComposicao &p, const QString &banco,
                   const QString &carteira);
// Takes the instalment out of its portfolio: false when it is no longer composed there or its
// file was generated meanwhile.
bool RetirarParcela(db::Database &db, const ParcelaComposicao &p, const QString &banco,
                    const QString &carteira);

struct ResultadoComposicao {
    int movidas = 0;
    QList<ParcelaComposicao> recusadas; // taken by someone else meanwhile
};
// Moves every listed instalment in one transaction (down into the portfolio, or up out of it).
ResultadoComposicao MoverTodas(db::Database &db, const QList<ParcelaComposicao> &parcelas,
                               const QString &banco, const QString &carteira, bool abaixo);

// "A(s) parcela(s) … foram alteradas por outro usuário e não foram movidas." for the refused.
QString MensagemParcelasRecusadas(const QList<ParcelaComposicao> &recusadas);

} // namespace tarvo::receivables
