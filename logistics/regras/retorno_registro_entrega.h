#pragma once

// The return of a delivery registration: the store's answers to the layout's procedures
// (LG_REG_ENTREGAS_ITENS_CONFOR), the products delivered short or wrong
// (LG_REG_ENTREGAS_ITENS_FORA_CONF), their checks, their writing with the table audit inside the
// caller's transaction, and the column titles of the registration's layout.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

struct ChaveRegistroEntrega {
    int company = 0;
    int divisao = 0;
    qint64 lanc = 0;
};

struct ConformidadeRegistro {
    int item = 0;
    QString descricao;
    QString coluna1, coluna2, coluna3;
    bool operator==(const ConformidadeRegistro &) const = default;
};

struct NaoConformidadeRegistro {
    int item = 0;
    QString codProd; // the product's display code as typed
    std::optional<double> qtdeNf;
    std::optional<double> qtdeEntregue;
    QString consideracao;
    bool operator==(const NaoConformidadeRegistro &) const = default;
};

// By ITEM.
QList<ConformidadeRegistro> ConformidadesDoRegistro(db::Database &db,
                                                    const ChaveRegistroEntrega &chave);
QList<NaoConformidadeRegistro> NaoConformidadesDoRegistro(db::Database &db,
                                                          const ChaveRegistroEntrega &chave);

// The three column titles of the layout of the registration's branch (else of the layout the
// sheet was printed with); blank titles are columns not used.
QStringList TitulosDoRegistro(db::Database &db, const ChaveRegistroEntrega &chave);

// The refusal of a non-conformity at its Salvar, with the field ("COD_PROD", "QTDE_ENTREGUE",
// "QTDE_NF", "CONSIDERACAO") that takes the cursor; empty when it may be posted.
struct RecusaNaoConformidade {
    QString mensagem;
    QString campo;
    explicit operator bool() const { return !mensagem.isEmpty(); }
};
RecusaNaoConformidade VerificaNaoConformidade(const NaoConformidadeRegistro &n);

// The number of a new non-conformity: one above the list's last, or above the counter when the
// list is empty.
int ProximoItemNaoConformidade(const QList<NaoConformidadeRegistro> &lista, int contador);

// The company's product whose display code is the trimmed code: description and
// COD_PROD_STRING ("Código Alfa").
struct ProdutoRegistro {
    QString descricao;
    QString codigoAlfa;
};
std::optional<ProdutoRegistro> ProdutoPorCodigoExibicao(db::Database &db, int company,
                                                        const QString &codigo);

// Replaces the registration's answers and non-conformities by the lists (the rows' keys taken
// from `chave`), each row audited with its former and current image ("SALVAR", routine
// "UF_frmRetornoRegistroEntrega"); runs inside the caller's transaction. Throws Error with the
// step's message ("Erro ao salvar log de alterações dos procedimentos não conforme! ..."); a
// text longer than its column is refused, naming the field and the item, before any write.
void GravaItensRegistroEntrega(db::Database &db, const ChaveRegistroEntrega &chave,
                               const QList<ConformidadeRegistro> &conformidades,
                               const QList<NaoConformidadeRegistro> &naoConformidades,
                               const QString &usuario, const QDateTime &quando);

// Deletes the registration's answers and non-conformities (inside the caller's transaction).
void ExcluiItensRegistroEntrega(db::Database &db, const ChaveRegistroEntrega &chave);

} // namespace tarvo::logistics
