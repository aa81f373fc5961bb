#pragma once

// The issue of boletos for open instalments that have none: one boleto per group of a customer's
// instalments, each one transaction (boleto row, the wallet's counters, the nosso número and the
// instalment links) committed before anything prints. Wallets of the new generation and those
// printed by ACBr or the program's own engine go through the engine fillings (emite_boleto.h)
// and print in batches; the older CobreBem wallets are filled and printed one by one.

#include "collection/tipo_motor_boleto.h"

#include "framework/db/row_set.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
struct RowSet;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
}

namespace tarvo::receivables {

class Tdm_crp;

// One row of PRC_ERP_EMISSAO_BOLETOS: a customer's group of instalments without boleto.
struct LinhaEmissaoBoleto {
    int codFil = 0;
    int cliCod = 0;
    QString cliRazSoc, cliCpfCnpj, cliEnd, cliNum, cliComplemento, cliBai, cliCep, cliCid, cliUf;
    QString codBan, nomeBan, codCar, nomeCar;
    QString titTip;
    int codPagto = 0;
    QString descCodPagto;
    int prcnum = 0;
    int titulo = 0;
    QString serie, parcelaExib, msgBoleto, bolSeuNum;
    double bolVlr = 0;
    QDate bolDatVct, bolDatEmi;

    static LinhaEmissaoBoleto DaLinha(const db::RowSet &rows, int row);
    // A row of SP_ERP_CONSBOLETOSAEMITIRPORTITULO, the boleto data of one title's instalment.
    static LinhaEmissaoBoleto DoTitulo(const db::RowSet &rows, int row);
};

// One instalment of a boleto of the list.
struct ParcelaEmissao {
    bool seleciona = true;
    int titulo = 0;
    QString parcela; // as text; blank leaves it out of the demonstrative
    QString parcelaExib;
    int prcnum = 0;
    double valor = 0;
    int codDiv = 0;
    QString serie;
    QDate vencimento, emissao;
    double descontoPedido = 0;
};

// One row of the issue list: what the boleto covers.
struct BoletoEmissao {
    LinhaEmissaoBoleto linha;
    bool seleciona = false;
    double valor = 0;
    QDate vencimento, emissao;
    QString msgBoleto;
    QList<ParcelaEmissao> parcelas;
};

// The search of the issue list.
struct FiltroEmissaoBoletos {
    int empresa = 0;
    int cliente = 0;     // 0: every customer
    int agrupamento = 0; // 0 customer, 1 due date, 2 none (one row per instalment)
    bool filtraVencimento = false;
    QDate vencimentoInicial, vencimentoFinal;
};

// The list of PRC_ERP_EMISSAO_BOLETOS with each row's instalments (PRC_ERP_EMISSAO_BOLETOS_
// PARCELAS) ticked; a failed instalment search shows "ERRO ao pesquisar PARCELAS!…" and leaves
// the rows without instalments. Throws what the boleto search throws. The instalments of the
// whole search come in one call and go to their row by the grouping key.
QList<BoletoEmissao> PesquisaBoletosEmitir(db::Database &db, const FiltroEmissaoBoletos &filtro);

// The key that puts an instalment in its boleto row: branch, bank, wallet, customer, payment
// condition and title type; grouping 1 adds the due date, 2 the title, series and instalment.
struct ChaveEmissao {
    int codDiv = 0, cliente = 0, codPagto = 0;
    QString codBan, codCar, tipo;
    QDate vencimento;
    int titulo = 0, parcela = 0;
    QString serie;
};
QString ChaveGrupoEmissao(int agrupamento, const ChaveEmissao &chave);

// After an instalment's tick changed: the boleto's value, latest due and issue dates over its
// ticked instalments, its message from their order discounts (MontaMensagemBoleto), and the row
// unticked when the value is not above zero.
void RecalculaBoletoEmissao(Tdm_crp &crp, BoletoEmissao &boleto);

// The issuing cost spread over `quantidade` instalments in cents, the last one taking the
// remainder (10,00 over three: 3,33, 3,33 and 3,34).
QList<double> RateiaCustoEmissao(double custo, int quantidade);

// The cashier's instructions of a directly filled CobreBem boleto from the wallet row's
// TEXTOINSTCAIXA and protest columns, the lines `d` that end them and, for one title's boleto,
// its own message, which takes the wallet's text's place. The protest dates are counted here.
struct InstrucoesCobreBem {
    QString texto;
    bool naoGerarMensagemProtesto = false; // the engine prints no protest wording of its own
};
InstrucoesCobreBem MontaInstrucoesCobreBem(db::Dataset &carteira, bool dataProtesto,
                                           const QString &d, const QString &mensagemTitulo,
                                           const QDate &vencimento);

// How one issue ended: issued (it waits in its engine's batch or was printed), refused (its
// message shown, nothing stored) or abandoned (an unexpected failure: the run stops).
enum class ResultadoEmissao { Emitido, Recusado, Abandonado };

// The run over the issue list. The data modules and the company's branches (tb_divisao) are the
// program's; the wallet last opened names the engine whose batch ImprimeLoteBoletos prints.
class EmissaoBoletos {
public:
    EmissaoBoletos(collection::TdmCobranca &cobranca, Tdm_crp &crp, db::Dataset &filiais,
                   int empresa);

    ResultadoEmissao ImprimeBoletosPorCodCli(const BoletoEmissao &boleto, const QString &banco,
                                             const QString &carteira);
    ResultadoEmissao EmiteBoletoNovaGeracao(const BoletoEmissao &boleto, const QString &banco,
                                            const QString &carteira);
    // Prints the batch of the last wallet's engine and empties it; false after the message.
    bool ImprimeLoteBoletos();

    // One title's open instalment without boleto (SP_ERP_CONSBOLETOSAEMITIRPORTITULO), issued
    // and printed at once. `banco` and `carteira` count only when DEF_BAN_CAR_BOLETOS is not
    // 'N'; otherwise the title's own. Nothing (and no message) when there is no such instalment.
    ResultadoEmissao ImprimirBoletoPorTitulo(int filial, int titulo, const QString &tipo,
                                             int parcela, const QString &serie,
                                             const QString &banco, const QString &carteira);
    // The engine flow for the title row made into `boleto` (one instalment), printed at once.
    ResultadoEmissao EmiteBoletoTitulo(const BoletoEmissao &boleto, const QString &banco,
                                       const QString &carteira);

    // The whole run over the ticked rows: batches printed at each change of bank or wallet and
    // after the last row. Empty `banco`: each row's own bank and wallet; otherwise every row
    // takes those. False when an issue abandoned the run.
    bool EmiteLista(const QList<BoletoEmissao> &lista, const QString &banco,
                    const QString &carteira);

private:
    ResultadoEmissao emiteCobreBem(const BoletoEmissao &boleto, const QString &banco,
                                   const QString &carteira, bool titulo);
    ResultadoEmissao emite(const BoletoEmissao &boleto, const QString &banco,
                           const QString &carteira, bool titulo);
    bool verificaValor(const BoletoEmissao &boleto);

    collection::TdmCobranca &dm_;
    Tdm_crp &crp_;
    db::Dataset &filiais_;
    int empresa_;
    collection::TipoMotorBoleto tipoImpressao_ = collection::TipoMotorBoleto::Nenhum;
    QString nossoNumeroLote_;
};

// The issue list's searches (emissao_boleto_consultas.cpp says what they select and how they
// group).
struct PRC_ERP_EMISSAO_BOLETOS_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_CLI; // none or 0: every customer
    int PAGRUPAMENTO = 0;
    QString PFILTRA_VENC; // "S": between the two due dates
    QString PDT_VENC_INI; // "yyyy-MM-dd"
    QString PDT_VENC_FIM;
};
// One row per boleto to issue, its instalments grouped as PAGRUPAMENTO says.
db::RowSet PRC_ERP_EMISSAO_BOLETOS(db::Database &db, const PRC_ERP_EMISSAO_BOLETOS_Args &a);

struct PRC_ERP_EMISSAO_BOLETOS_PARCELAS_Args {
    int PCOD_EMP = 0;
    std::optional<int> PCOD_DIV; // none: every instalment of the search, with its group's key
    int PTITULO = 0;
    std::optional<int> PCOD_CLI;
    int PCPG = 0;
    QString PTIPO_DOC;
    QString PSERIE;
    int PPARCELA = 0;
    int PAGRUPAMENTO = 0;
    QDateTime PDATA_VENC;
    QString PFILTRA_VENC;
    QString PDT_INI_VENC; // "yyyy-MM-dd"
    QString PDT_FIM_VENC;
};
// The instalments of one boleto row of the list (of the branch, payment condition and title
// type, and of the title or the due date as grouped), or of the whole search.
db::RowSet PRC_ERP_EMISSAO_BOLETOS_PARCELAS(db::Database &db,
                                            const PRC_ERP_EMISSAO_BOLETOS_PARCELAS_Args &a);

struct SP_ERP_CONSBOLETOSAEMITIRPORTITULO_Args {
    int PCOD_EMP = 0;
    int PCOD_FIL = 0;
    int PTITULO = 0;
    int PPARCELA = 0;
    QString PTIPO;
    QString PSERIE;
};
// One instalment of a title for its own boleto: the issue list's selection for that key.
db::RowSet SP_ERP_CONSBOLETOSAEMITIRPORTITULO(db::Database &db,
                                              const SP_ERP_CONSBOLETOSAEMITIRPORTITULO_Args &a);

} // namespace tarvo::receivables
