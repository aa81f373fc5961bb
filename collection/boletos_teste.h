#pragma once

// Test boletos a bank asks for before it accepts a new collection agreement: receivable titles
// of the type 'BT' entered for a chosen customer and issued through the wallet's engine exactly
// as real boletos are (emissao_boleto.h), one database transaction per run. Optionally the
// nosso números are searched so that the set covers every value of the barcode's general check
// digit (1 to 9) and/or of the free field's check digit (0 to 9).

#include "collection/tipo_motor_boleto.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
class Transaction;
} // namespace tarvo::db

namespace tarvo::collection {
class TdmCobranca;
namespace engine {
class TRyBoleto;
}
} // namespace tarvo::collection

namespace tarvo::receivables {

class Tdm_crp;

// One boleto to issue: "Filial", "Título", "Cliente", "Cond Pagto", "Data", "Vencimento",
// "Valor", "Boleto"; only the due date and the value are edited by the user.
struct LinhaBoletoTeste {
    int ID = 0;
    int COD_DIV = 0;
    int TITULO = 0;
    int COD_CLI = 0;
    int COD_VEND = 0;
    int COD_PAGTO = 0;
    QDate DATA;
    QDate DATA_VENCIMENTO;
    QDate DATA_VENCIMENTO_ORIGINAL;
    double VALOR = 0;
    QString BOLETO;
};

// The wallet the wizard has just saved.
struct CarteiraTeste {
    int empresa = 0;
    QString banco;
    QString carteira;
};

// What the page holds.
struct PedidoBoletosTeste {
    int cliente = 0;
    QString nomeCliente;
    int filial = 0;
    int condicao = 0; // 0: none chosen
    int quantidade = 0;
    QString pasta;
    bool preview = false;
    bool digitoGeral = false;      // general check digit 1 to 9
    bool digitoCampoLivre = false; // free-field check digit 0 to 9
};

// The control a refusal leaves the focus on.
enum class CampoBoletosTeste { Nenhum, Cliente, Condicao, Quantidade, Pasta, Grade };

// NOME_FANTASIA of the company's customer; nothing when there is none. Throws on a failing query.
std::optional<QString> NomeClienteBoletoTeste(db::Database &db, int empresa, int cliente);

// CarregaCondicoesPagamento: the company's conditions that issue boletos ('S') linked to the
// wallet for the branch and the type 'BT' (code, description), by description.
QList<QPair<int, QString>> CondicoesBoletoTeste(db::Database &db, const CarteiraTeste &carteira,
                                                int filial);

// A column of the wallet's CB_CARCOB row, trimmed ("" without the row); `coluna` is one of the
// program's fixed names, never a user's text.
QString CampoCarteiraTeste(db::Database &db, const CarteiraTeste &carteira, const char *coluna);

// "Boletos_" and the boleto numbers of the rows joined by "_".
QString NomeArquivoBoletos(const QList<LinhaBoletoTeste> &linhas);

class BoletosTeste {
public:
    BoletosTeste(collection::TdmCobranca &dm, Tdm_crp &crp, db::Dataset &filiais,
                 CarteiraTeste carteira, QString usuario);
    ~BoletosTeste();
    BoletosTeste(const BoletosTeste &) = delete;
    BoletosTeste &operator=(const BoletosTeste &) = delete;

    QList<LinhaBoletoTeste> &Linhas() { return linhas_; }
    const QList<LinhaBoletoTeste> &Linhas() const { return linhas_; }
    const CarteiraTeste &Carteira() const { return carteira_; }

    // PreparaBoletosTeste: the list emptied.
    void PreparaBoletosTeste();
    // The checks of "Adicionar" and, with `pasta`, the folder; the control at fault after the
    // message, Nenhum when all pass.
    CampoBoletosTeste ValidaDadosBoletosTeste(const PedidoBoletosTeste &p, bool pasta) const;
    // "Adicionar": quantity rows of the customer and condition, due the condition's first
    // instalment from the server date, value 0.
    CampoBoletosTeste Adiciona(const PedidoBoletosTeste &p);
    // "Remover" of the row at `indice` after the confirmation; false when nothing was removed.
    bool Remove(int indice);
    // ValidaFuncaoDigitos: false after the refusal's message.
    bool ValidaFuncaoDigitos();

    // "Gerar Boletos": the run over the rows without a boleto, then the print or the PDF.
    // `progresso` is told (position, maximum). True when the boletos were issued and output.
    bool GeraBoletos(const PedidoBoletosTeste &p, CampoBoletosTeste *foco = nullptr,
                     const std::function<void(int, int)> &progresso = {});

    // Next of the page: the control at fault after the message, Nenhum when it may go on.
    CampoBoletosTeste PodeAvancar() const;
    // The PDF the last run wrote ("" for a preview or an engine that wrote none).
    const QString &ArquivoGerado() const { return arquivo_; }

    // The digit search's steps (public for their tests).
    void ConfiguraBoletoDigitos(int filial);
    // Builds the candidate of the row with the wallet's current nosso número; true when it
    // covers a digit still missing (its digits are then kept as covered).
    bool VerificaDigitosBoleto(const LinhaBoletoTeste &linha, bool geral, bool campoLivre);
    // Passes the wallet's nosso número over (taken under its row's lock, inside the run's
    // transaction) and returns the number passed.
    qint64 AvancaNossoNumero();
    const QSet<int> &DigitosGerais() const { return gerais_; }
    const QSet<int> &DigitosCampoLivre() const { return livres_; }
    // Rolls the run back and clears the title and boleto of the rows this run issued; rows of
    // an earlier, committed run keep theirs.
    void DesfazGeracaoBoletos();

private:
    bool InsereTituloBoletoTeste(LinhaBoletoTeste &linha);
    bool InsereParcelaBoletoTeste(const LinhaBoletoTeste &linha);
    bool GeraBoletoTeste(LinhaBoletoTeste &linha);
    bool BuscaDigitos(const LinhaBoletoTeste &linha, bool geral, bool campoLivre, int &tentativas);
    bool SaidaBoletos(const PedidoBoletosTeste &p);
    bool RodaGeracao(const PedidoBoletosTeste &p, const std::function<void(int, int)> &progresso,
                     int &posicao);

    collection::TdmCobranca &dm_;
    Tdm_crp &crp_;
    db::Dataset &filiais_;
    CarteiraTeste carteira_;
    QString usuario_;
    collection::TipoMotorBoleto motor_ = collection::TipoMotorBoleto::Nenhum;
    QList<LinhaBoletoTeste> linhas_;
    QList<int> daRodada_; // indices of the rows the current run has given a title
    QSet<int> gerais_, livres_;
    std::unique_ptr<collection::engine::TRyBoleto> digitos_;
    QString arquivo_;
    int proximoId_ = 1;
    std::unique_ptr<db::Transaction> tx_; // the run's, until its commit
};

} // namespace tarvo::receivables
