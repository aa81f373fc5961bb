#pragma once

// Product processing: one product taken out of a branch's stock and turned into others (the
// entry items), with the loss the entries do not account for. A processing is saved as not
// processed ('0'); processing it books one exit and one entry per item through MovimentaEstoque
// and marks it processed ('1'), all in one transaction, so it is booked once or not at all.
//
// Everything works on the current company's processings only. Nothing here shows a message:
// refusals and failures are thrown as tarvo::Error with the text the user is shown.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

struct ItemProcessamento {
    int codProdEnt = 0;
    double qtdEnt = 0;
    double vrCustoEnt = 0;
    QString usuario;
    QDate dataHoraManip;
};

struct Processamento {
    int codEmp = 0;
    int codFil = 0;
    int codLanc = 0; // 0 until the first save
    QDate data;
    int codProdSai = 0;
    double qtdSai = 0;
    double vrCustoSaida = 0;
    double qtdQuebra = 0;
    QString usuario;
    QDateTime dataHoraManip;
    QString situacao = QStringLiteral("0");
    QList<ItemProcessamento> itens;

    bool processado() const { return situacao == QLatin1String("1"); }
};

// A product of the company as the processing shows it.
struct ProdutoProcessamento {
    int codigo = 0;
    QString descricao;
    QString unid;
    double vrCompra = 0;
};

// The messages of the processing.
namespace msg_processamento {
inline QString semItens()
{
    return QStringLiteral("Não é possível gravar um processamento sem nenhum item!");
}
inline QString quantidadeSaida()
{
    return QStringLiteral("Informe a quantidade de saída maior que zero!");
}
inline QString jaProcessado()
{
    return QStringLiteral("Movimento já processado no estoque, impossível re-processamento !");
}
inline QString alteracaoProcessado()
{
    return QStringLiteral("Movimento já processado no estoque, impossível a alteração !");
}
inline QString naoEncontrado()
{
    return QStringLiteral("Processamento não encontrado na empresa atual!");
}
inline QString erroProcessamento()
{
    return QStringLiteral("Erro no processamento do movimento. ");
}
inline QString produtosIguais()
{
    return QStringLiteral("Produtos de Processamentos não devem ser iguais !");
}
inline QString entradaNaoCadastrado()
{
    return QStringLiteral("Produto de Entrada não cadastrado !");
}
inline QString saidaNaoCadastrado()
{
    return QStringLiteral("Produto de Saída não cadastrado !");
}
inline QString concluido()
{
    return QStringLiteral("Processamento concluído com sucesso !");
}
inline QString confirma()
{
    return QStringLiteral("Deseja processar movimento de processamento !");
}
} // namespace msg_processamento

// Sum of the items' entry quantities.
double SomaEntradas(const QList<ItemProcessamento> &itens);
// QTD_SAI minus the entries, to 3 decimals.
double CalculaQuebra(double qtdSai, const QList<ItemProcessamento> &itens);
// The loss as a percentage of the exit quantity; none when the loss is 0 or there is no exit
// quantity to divide by.
std::optional<double> PorcentagemQuebra(double qtdSai, double qtdQuebra);
// "PROCESSADO" for '1', "NÃO PROCESSADO" otherwise.
QString DescricaoSituacao(const QString &situacao);

// Which item field ValidaItem found blank.
enum class CampoItemProcessamento { Nenhum, Produto, Unidade, Quantidade, ValorUnitario };
// The first blank field of an item as typed, in the window's order, with its message.
CampoItemProcessamento ValidaItem(const QString &codigo, const QString &unidade,
                                  const QString &quantidade, const QString &valorUnitario,
                                  QString *mensagem);

// The company's product, if it exists.
std::optional<ProdutoProcessamento> ConsultaProduto(db::Database &db, int company, int product);

// The company's processing with its items; none when it is not the company's.
std::optional<Processamento> CarregaProcessamento(db::Database &db, int company, int codLanc);

// Saves the processing and its items in one transaction (joining the caller's when one is
// open): a new one gets the next number, every item takes the processing's company, number
// and branch, and QTD_QUEBRA is recomputed. Refuses a processing without items, an exit
// quantity of 0 or less, and a processing already processed. Returns the number.
int GravaProcessamento(db::Database &db, Processamento &processamento);

// Deletes a processing not yet processed, with its items, in one transaction.
void ExcluiProcessamento(db::Database &db, int company, int codLanc);

// Books the processing: its status becomes '1' only when it was not processed (a second
// processing, from any workstation, is refused), then the exit and one entry per stored item
// through MovimentaEstoque, in unit "KG", all in one transaction. A failure rolls everything
// back and is thrown as "Erro no processamento do movimento. " followed by its text.
void ProcessaMovimento(db::Database &db, int company, int codLanc, const QString &user);

// Opens the list of the company's processings with the exit product's description and unit:
// all of them with an empty text and `todos`, else those whose exit product's description
// equals the text or, with `semelhanca`, contains it (case and accents folded).
void AbreProcessamentos(db::Dataset &lista, int company, const QString &texto = QString(),
                        bool semelhanca = false, bool todos = true);

} // namespace tarvo::stock
