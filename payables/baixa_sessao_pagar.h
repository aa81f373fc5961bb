#pragma once

// The settlement of payables in progress, without a display: the instalments being paid (the
// work table cds_TabTemp of Tdm_pagar), the payment lines (cds_Exibir_Rec_Parc), the spread of
// what is paid over the instalments, the cash link, the checks and the save through
// GravaBaixaPagar. The settlement window shows it; the payments assistant and the cash windows
// drive it through these methods. Every method reads and writes the current company's rows only;
// refusals are thrown as tarvo::Error with the clerk's message, which the caller shows.

#include "payables/baixa_pagar.h"
#include "treasury/cheques.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::app {
class ReleasePasswordCheck;
}

namespace tarvo::db {
class Database;
}

namespace tarvo::payables {

class Tdm_pagar;

// One instalment found by its title number, type, instalment and flag, under one creditor.
struct ParcelaLocalizadaCP {
    int codFil = 0;
    int titulo = 0;
    QString tipo;
    int codForn = 0;
    QString nome; // the supplier's trade name or the expense account's description
    int parcela = 0;
    QDate dtEmissao;
    QDate dtVencto;
    QString flag;
    double valor = 0;
    bool paga = false;
    bool previsao = false; // the title's OPERACAO is 'P'
};

// The cash link of the settlement.
struct VinculoCaixaPagar {
    int portador = 0; // 0 none
    int contrapartida = 0;
    QString conta;
    QString historico;
    QString senha; // the holder's password as typed
    QString modo = QStringLiteral("1");
    int seqLancamentoCaixa = 0; // mode "2": the existing cash entry
};

struct TotaisBaixaPagar {
    double documentos = 0;
    double juros = 0;
    double descontos = 0;
    double pago = 0;      // the instalments' paid values
    double pagamentos = 0; // the payment lines
};

// A registered cheque found by its CMC7 line.
struct ChequeCMC7Pagar {
    int chequeId = 0;
    double valor = 0;
    QDate dataPagto;
};

class SessaoBaixaPagar {
public:
    // `dm` holds the work tables; `user` is COD_USER (the settlement right is checked again at
    // the save).
    SessaoBaixaPagar(db::Database &db, Tdm_pagar &dm, UsuarioBaixaPagar usuario, int user);

    // The instalments of the current company with that number, type, instalment and flag ("F"
    // supplier, "D" expense account), under every creditor. None: "Titulo não encontrado".
    QList<ParcelaLocalizadaCP> LocalizaParcela(int titulo, const QString &tipo, int parcela,
                                               const QString &flag) const;

    enum class Inclusao {
        Incluida,
        PerguntaPrevisao, // a forecast title: ask, then call again with the answer
        NaoIncluida,      // the forecast question was answered No
        MostraBaixa,      // paid, and nothing else in progress: show its batch (loteBaixa)
    };
    // Adds the chosen instalment and spreads again. The same instalment twice: "Não é permitido
    // duplicar o pedido a ser baixado"; a paid one with rows in progress: "Titulo já baixado". A
    // forecast title answered Yes becomes actual at once.
    Inclusao IncluiParcela(const ParcelaLocalizadaCP &p,
                           std::optional<bool> efetivarPrevisao = std::nullopt);
    int loteBaixa() const { return loteBaixa_; }
    // The creditor's open instalments (titles still open, instalments unpaid) of the current
    // company, by due date and number, for the open-titles pick.
    QList<ParcelaLocalizadaCP> ParcelasAbertasCredor(int codForn, const QString &flag) const;
    // The settlement in progress replaced by these instalments, each a total settlement, and
    // spread; a forecast title among them becomes actual (it is being paid).
    void SubstituiParcelas(const QList<ParcelaLocalizadaCP> &parcelas);
    // Removes the row (0-based) and spreads again.
    void RemoveParcela(int linha);

    // Adds a payment line of one of the company's payment forms and spreads again. A cheque
    // must be the company's and free: STATUS "1" "Cheque já utilizado", "2" "Cheque devolvido".
    void IncluiPagamento(const PagamentoBaixaPagar &pagamento);
    void RemovePagamento(int linha);
    // The company's cheque whose CMC7 is the trimmed line; none registered: nullopt. STATUS "1"
    // throws "Cheque já utilizado", "2" "Cheque devolvido".
    std::optional<ChequeCMC7Pagar> ConsultaChequeCMC7(const QString &cmc7) const;
    // A cheque chosen in the cheque choice, appended as a payment line; a cheque already among
    // the lines: "Cheque já incluso na forma de pagamento".
    void IncluiPagamentoCheque(const treasury::LinhaPagamentoCheque &linha);

    // The difference between the payment lines and the documents, as interest (more paid) or
    // discount (less), in equal shares to the cent with the remainder on the last row; nothing
    // paid is neither. A payment date later than the rows' becomes theirs.
    void Rateia();
    TotaisBaixaPagar Totais() const;

    void DefineVinculo(const VinculoCaixaPagar &vinculo) { vinculo_ = vinculo; }
    const VinculoCaixaPagar &Vinculo() const { return vinculo_; }
    // Mode "2": the link to the company's existing cash entry `seq`, with its holder, account
    // and history (no counterpart). None: "Lançamento … do Caixa e Bancos não encontrado.".
    VinculoCaixaPagar VinculoDoLancamento(int seq) const;

    enum class Verificacao { Aceita, Recusada, PedeSenha };
    struct ResultadoVerificacao {
        Verificacao estado = Verificacao::Aceita;
        QString mensagem; // for Recusada
    };
    // The checks before the save, in order: rows and payment lines, the paid total against the
    // payment lines, the mandatory cash link, the holder's password (nothing shown: the window
    // asks again), its initialisation and last closing, the account, the partial rows.
    ResultadoVerificacao Verifica(app::ReleasePasswordCheck &senhas);

    // Saves (the right of the routine "Baixa - C.P" checked again, and the totals) and empties the
    // work tables. Throws the save's refusals.
    ResultadoBaixaPagar Grava();

    // The settled view: the work tables filled with the batch's instalments (as paid) and its
    // payment lines, and the batch's cash link (holder, counterpart, account, history) when it
    // moved cash. Nothing of it is saved.
    void ExibeBaixa(int lote);
    bool exibindoBaixa() const { return exibindo_; }

    void Esvazia();
    Tdm_pagar &dm() const { return dm_; }

private:
    db::Database &db_;
    Tdm_pagar &dm_;
    UsuarioBaixaPagar usuario_;
    int user_ = 0;
    int loteBaixa_ = 0;
    bool exibindo_ = false;
    VinculoCaixaPagar vinculo_;

    QString recusaTotais() const;
};

// The payments of the company's payment forms, by description: code, description, cheque ("S"),
// preferred holder (0 none).
struct FormaPagamentoCP {
    int codFpg = 0;
    QString descricao;
    bool cheque = false;
    int portadorPreferido = 0;
};
QList<FormaPagamentoCP> FormasPagamentoCP(db::Database &db, int company);

// The company's cash accounts a payment moves (debits, "D"), by description: code, description.
QList<std::pair<QString, QString>> ContasDebitoCP(db::Database &db, int company);

} // namespace tarvo::payables
