#pragma once

// What receivables offers the collection events of a returning delivery load or collection
// route: writing the receipt rows of a trip's instalments with their payments
// (GravaBaixaLoteRomaneio, GravaBaixaLoteRomaneioCobranca), and the
// boleto check of an instalment (ConsultaBoletoParcela, SolicitaCancelamentoBoleto, in
// boleto_parcela.cpp: it only reads and asks).

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::receivables {

// One instalment received on a load (a row of LG_RECEBIMENTO_PARCELAS being prepared).
struct RecebimentoParcela {
    int codEmp = 0;
    int codFil = 0;
    int titulo = 0;
    QString tipo;   // "PD", "NF"
    QString serie;
    int parcela = 0;
    int lote = 0;   // 0 until the receipt lot is numbered
    double valorDocto = 0;
    QDate dataPagto;
    double valorPago = 0;
    double desconto = 0;
    double juros = 0;
    int romId = 0;
    QVariant vrSaldo;        // null: no balance
    QVariant dtVenctoTransp; // QDate or null
    QVariant parcTransp;     // int or null
    QString tipoLiq = QStringLiteral("LIQ.TOT");
};

// One payment of the receipt lot (a row of LG_RECEBIMENTO_PAGTO being prepared).
struct PagamentoRecebimento {
    int seq = 0;
    QVariant codFpg;
    QString fpgDescricao;
    double valorPago = 0;
    QDate dataPagto;
    QDate dataMovto;
    QString usuario;
    QString cmc7;
    QVariant codBan;
    QString agencia;
    QString contaCorrente;
    QString numCheq;
    QString nomeCheq;
    QString cnpjCpfCheq;
};

// Writes the receipt rows and the payments under one lot (SP_ERP_CONSLOTE_LG), inside the caller's transaction (or
// one of its own). A receipt row written before for the same instalment of the load, and the
// payments of its lot, are replaced, so saving a receipt again never doubles it. Returns the
// lot. Throws tarvo::Error with the step's message ("Erro ao Gravar na Tabela
// LG_RECEBIMENTO_PARCELAS. Mensagem Original : …" and the like).
int GravaBaixaLoteRomaneio(db::Database &db, QList<RecebimentoParcela> &recebimentos,
                           const QList<PagamentoRecebimento> &pagamentos, int romId);

// The same for a collection route: SP_ERP_CONSLOTE_COB, CR_ROMANEIO_PARCELAS and
// CR_ROMANEIO_PAGTO (no cheque holder columns).
int GravaBaixaLoteRomaneioCobranca(db::Database &db, QList<RecebimentoParcela> &recebimentos,
                                   const QList<PagamentoRecebimento> &pagamentos, int romId);

// The boleto of a receivable instalment, when it has one found in CB_BOLETOCOBRANCA.
struct BoletoParcela {
    int bolId = 0;
    QString seuNumero;
};
std::optional<BoletoParcela> ConsultaBoletoParcela(db::Database &db, int company, int titulo,
                                                   int parcela, const QString &tipo,
                                                   const QString &serie, int branch);

// Whether the user holds the boleto cancellation right ("VENDAS", menu 6, item 3) in the company.
bool TemDireitoCancelarBoleto(db::Database &db, int company, int user);

// Tells the user that the boleto stands in the way. With the boleto cancellation right
// ("VENDAS", menu 6, item 3) asks whether to cancel it and, on Yes, calls `abreCancelamento`
// with the boleto (the boleto cancellation window).
void SolicitaCancelamentoBoleto(db::Database &db, int company, int user,
                                const BoletoParcela &boleto,
                                const std::function<void(const BoletoParcela &)> &abreCancelamento);

} // namespace tarvo::receivables
