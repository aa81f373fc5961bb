#pragma once

// Manual adjustment of batches with validity (CE_LOTEVALIDADE): create, correct and delete a
// batch by hand. Only the batch rows change: no stock movement is booked. Everything works on
// the current company's batches; refusals are thrown as tarvo::Error with the user's text.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::stock {

struct LoteValidade {
    int idLoteValidade = 0; // 0 until the first save
    int codEmp = 0;
    int codFil = 0;
    int codProd = 0;
    int numLote = 0;
    int lanc = 0;
    QDate dtFabricacao;
    QDate dtValidade;
    double sldInicial = 0;
    double saidas = 0;
    double sldFinal = 0;
    QString obs;
    QString usrCadastro;
    QDateTime dtCadastro;
    QString usrAlteracao;
    QDateTime dtAlteracao;
    int tipoInclusao = 0;
    QString loteFornecedor;
    QString classifProd;
};

namespace msg_lote {
inline QString comSaidas()
{
    return QStringLiteral("Não é possível exluir o lote pois o mesmo já possui saídas!");
}
inline QString criadoPcp()
{
    return QStringLiteral(
        "Lote criado pela rotina de Apontamento de Produção - PCP. Alteração não permitida.");
}
inline QString produtoNaoCadastrado()
{
    return QStringLiteral("Produto não cadastrado!");
}
inline QString naoEncontrado()
{
    return QStringLiteral("Lote não encontrado na empresa atual!");
}
} // namespace msg_lote

// SLD_INICIAL − |SAIDAS|: outputs typed as negative reduce the balance like positive ones.
double SaldoFinalLote(double sldInicial, double saidas);

// The text of an origin for the grid: "0 - Manual", "1 - Lanc. Entrada", "2 - Lanc. XML";
// empty for any other.
QString DescricaoTipoInclusao(const QVariant &tipo);

// Which date ValidaDatasLote refused.
enum class CampoDataLote { Nenhum, Fabricacao, Validade };

// The date checks of the save, on the dates as typed ("dd/MM/yy"; blanks and the mask's
// separators alone count as empty). Only when the initial quantity is above 0. Returns the
// first refusal's field and message.
CampoDataLote ValidaDatasLote(double sldInicial, const QString &fabricacao, const QString &validade,
                              const QDate &hoje, QString *mensagem);

// A typed date of the mask "!99/99/00" (two-digit years read as 20yy); invalid when it is not
// one, null when blank.
QDate LeDataLote(const QString &texto, bool *valida = nullptr);

// The first required field left blank ("Filial", "Núm. do Lote", "Cód. Produto", "Saldo
// Inicial" or "Saldo Final" followed by " deve ser preenchido(a) !"), given which are blank.
QString CampoObrigatorioLote(bool filial, bool numLote, bool produto, bool sldInicial,
                             bool sldFinal);

// The company's product description; none when the company has no such product.
std::optional<QString> ConsultaProdutoLote(db::Database &db, int company, int product);

std::optional<LoteValidade> CarregaLote(db::Database &db, int company, int id);

// Saves the batch: a new one gets the next key, the company, the server's time and the user
// as creator and origin 0; an altered one the server's time and the user as last changer
// (origin 3, from production reporting, is refused). The final balance is recomputed.
// Returns the key.
int GravaLote(db::Database &db, LoteValidade &lote, int company, const QString &user);

// Deletes the company's batch unless it has outputs (of either sign).
void ExcluiLote(db::Database &db, int company, int id);

// The search options of the window.
enum class PesquisaLote { NumLote, Lancamento, DataValidade, Produto };

// Opens the company's batches: with `todos`, every batch; for the first opening (`inicial`),
// those expiring today or later or without a validity date; else by the option: batch number,
// entry or product equal to the digits typed or, with `semelhanca`, containing them, or the
// batches expiring on `dataBase`.
void PesquisaLotes(db::Dataset &lista, int company, PesquisaLote opcao, const QString &texto,
                   bool semelhanca, const QDate &dataBase, bool todos, bool inicial = false,
                   const QDate &hoje = QDate());

} // namespace tarvo::stock
