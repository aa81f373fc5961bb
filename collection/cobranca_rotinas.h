#pragma once

// The server routines of the collection data module and the wallet's counters.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::collection {

// One boleto row; its BOLID, the row's identity, comes from the database's boleto counter. A
// value left out is stored as none. Throws Error for a nosso número that is not a number.
struct SP_ERP_INCCE_BOLETOCOBRANCA_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_FIL;
    QString PCOD_BAN;
    QString PCOD_CAR;
    QString PAGENCIA;
    QString PCONTACORRENTE;
    QString PNOSSONUMERO;
    QString PSEUNUMERO;
    QDateTime PDT_DESCONTO;
    std::optional<double> PVLR_DESCONTO;
    std::optional<double> PVLR_DECONTO_LIQ;
    QString POCOREMESSA;
    QString POCORETORNO;
    QDateTime PDT_OCORRETORNO;
    QDateTime PDT_EMISSAO;
    QDateTime PDT_VENCTO;
    std::optional<double> PVLR_BOLETO;
    std::optional<double> PVLR_PAGO;
    QDateTime PDT_CREDITO;
    std::optional<double> PVLR_JUROSMORA;
    QString PCOD_BANCOB;
    QString PAGENCIACOB;
    QString PTIPO_LIQUIDACAO;
    QString PESPECIE;
    QString PACEITE;
    QString PCOD_INSTRUCAO1;
    QString PCOD_INSTRUCAO2;
    QString PTEXTO_DEMONSTRATIVO;
    QString PTEXTO_INSTCAIXA;
    QString PINSTRUCAO_ENTREGA;
    QString PTIPO_EMISSAO;
    std::optional<int> PPRAZO_PROTESTO;
    QString PID_LIQEXTRATO;
    QString PORIGEMTARIFA;
    QString PFLAG;
    std::optional<int> PCOD_CLI;
    QString PCLI_CPFCNPJ;
    QString PCLI_RAZAOSOCIAL;
    QString PCLI_ENDERECO;
    QString PCLI_BAIRRO;
    QString PCLI_CEP;
    QString PCLI_CIDADE;
    QString PCLI_UF;
    std::optional<double> PVLR_MULTA;
    std::optional<double> PVR_ORIG_BOL;
    std::optional<double> PVR_CUSEMIBOL;
    QString PCLI_NUMERO; // not stored
    QString PCLI_COMPLEMENTO; // not stored
};

struct SP_ERP_INCCE_BOLETOCOBRANCA_Result {
    qint64 PBOLID = 0;
};

SP_ERP_INCCE_BOLETOCOBRANCA_Result
SP_ERP_INCCE_BOLETOCOBRANCA(db::Database &db, const SP_ERP_INCCE_BOLETOCOBRANCA_Args &a);

struct SP_ERP_ATUALIZABOLETOCR_Args {
    int PCOD_EMP = 0;
    int PTITULO = 0;
    int PPARCELA = 0;
    qint64 PBOLID = 0;
    QString PTIPO;
    QDateTime BOLDTVECT; // invalid: the due date stays
    std::optional<double> PVR_CUSEMIBOL;
    int PCOD_FIL = 0;
    QString PSERIE;
};

// Links the instalment to its boleto: BOLID of CR_PARCELAS holds the boleto's nosso número,
// with the boleto's due date and the instalment's share of its issue cost.
void SP_ERP_ATUALIZABOLETOCR(db::Database &db, const SP_ERP_ATUALIZABOLETOCR_Args &a);

// The wallet's next nosso número: the stored value, the column moving on by one. Inside the
// caller's transaction, the row locked; two workstations never share a number and a rolled-back
// issue gives it back. Throws Error outside a transaction and for a wallet not registered.
qint64 AlocaNossoNumero(db::Database &db, int empresa, const QString &banco,
                        const QString &carteira);
// The same for the wallet's remittance file number (SEQ_REMESSA).
qint64 AlocaSequenciaRemessa(db::Database &db, int empresa, const QString &banco,
                             const QString &carteira);
// The same for the TradeMaster number of the company's wallet (CD_PARAM_TRADEMASTER).
qint64 AlocaNossoNumeroTradeMaster(db::Database &db, int empresa, const QString &carteira);

// The boleto nosso-número update: NOSSONUMERO of the CB_BOLETOCOBRANCA row of the company whose
// BOLID (the row's identity) is `bolId`.
void AtualizaNossoNumeroBoleto(db::Database &db, int empresa, qint64 bolId, qint64 nossoNumero);

} // namespace tarvo::collection
