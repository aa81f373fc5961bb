#pragma once

// The Genexis files sent to the manufacturer: fixed-width records, CP1252, CR LF, a header and
// one detail per row. Four kinds follow the company's layout version (VD_PARAM_GENEXIS); the
// records are built whole before the file is written under a temporary name, so a refused
// value (a text or number wider than its field, named in the error) leaves no file.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::integrations {

enum class ArquivoVersionadoGenexis { Vendas, Clientes, Estoque, ForcaVendas };

// The company's layout version of that kind: nullopt without a parameter row, empty when the
// column is null.
std::optional<QString> VersaoLayoutGenexis(db::Database &db, int empresa,
                                           ArquivoVersionadoGenexis tipo);
// The version, or tarvo::Error with "Versão do layout não especificado, faça a indicação na
// rotina Genexis-Parâmetros" without a parameter row.
QString ExigeVersaoLayoutGenexis(db::Database &db, int empresa, ArquivoVersionadoGenexis tipo);

// A row of the sales extract (also the orders' and the losses' rows).
struct VendaGenexis {
    QString cnpjDist;
    QString cnpjCli;
    QDate dtVenda;
    QString numDoc;
    QString codProd;
    qint64 qtd = 0;
    double qtdNumeric = 0;
    double precoVenda = 0;
    QString codVend;
    QString tipoDoc;
    QString cep; // 8 digits
    QString codLote;
    QString validadeLote;
    QString diaValidadeLote;
    QString unid;
    int prazo = 0;
    QString produtoSugerido;
};

struct EstoqueGenexis {
    QString cnpjDist;
    QString codProd;
    double estoque = 0;
    QString unid;
};

// "Vendas": versions "09" and "10" 152 characters, "11" 177, any other 164. No rows, no
// records (not even the header).
QList<QByteArray> RegistrosVendasGenexis(const QString &versao, const QString &cnpjFabricante,
                                         const QList<VendaGenexis> &linhas);
// "Pedidos": 97 characters, 96 when the suggested product is empty.
QList<QByteArray> RegistrosPedidosGenexis(const QString &cnpjFabricante,
                                          const QList<VendaGenexis> &linhas);
// "Perda/Troca": 74 characters.
QList<QByteArray> RegistrosPerdasGenexis(const QString &cnpjFabricante,
                                         const QList<VendaGenexis> &linhas);
// "Estoque": versions "09" and "10" 37 characters, any other 81.
QList<QByteArray> RegistrosEstoqueGenexis(const QString &versao, const QString &cnpjFabricante,
                                          const QDate &dataBase,
                                          const QList<EstoqueGenexis> &linhas);

} // namespace tarvo::integrations

namespace tarvo::integrations {

struct ClienteGenexis {
    QString cnpjDist;
    QString cnpjCli;
    QString razaoSocial;
    QString endereco;
    QString bairro;
    QString cep; // 8 digits
    QString cidade;
    QString estado;
    QString responsavel;
    QString telefones;
    std::optional<int> tipoLoja; // null: "0"
    std::optional<int> rota;     // null: "0"
    int codCli = 0;              // not written; the visit plan's key
};

// "Clientes": header "H", "PDV" + version in 7, the manufacturer's CNPJ; details 320 characters.
QList<QByteArray> RegistrosClientesGenexis(const QString &versao, const QString &cnpjFabricante,
                                           const QList<ClienteGenexis> &linhas);

struct ObjetivoVendedorGenexis {
    QString cnpjDist;
    QString vendedor;
    QString classe;
    double metaQtd = 0;
    double metaVlr = 0;
    int mes = 0;
    int ano = 0;
};

// "Objetivos Vendedor": header 42 (year and month of the first row), details 54; the goal
// quantity to the nearest whole number, halves to even.
QList<QByteArray> RegistrosObjetivosVendedorGenexis(const QString &cnpjFabricante,
                                                    const QList<ObjetivoVendedorGenexis> &linhas);

struct PrazoGenexis {
    QString cnpjDist;
    QString cnpjCli;
    QDate dtVenda;  // sales terms only
    QString numDoc; // sales terms only
    int prazo = 0;
};

// "Prazo de Pagto - Clientes" (details 18) and "Prazo de Pagto - Vendas" (details 46).
QList<QByteArray> RegistrosPrazosClientesGenexis(const QString &cnpjFabricante,
                                                 const QList<PrazoGenexis> &linhas);
QList<QByteArray> RegistrosPrazosVendasGenexis(const QString &cnpjFabricante,
                                               const QList<PrazoGenexis> &linhas);

} // namespace tarvo::integrations

namespace tarvo::integrations {

struct ForcaVendaGenexis {
    QString cnpjDist;
    QString cnpjCli;
    QString codGer;
    QString nomeGer;
    QString codSup;
    QString nomeSup;
    QString codVend;
    QString nomeVend;
};

// "Força de Vendas": header "H", "FV" + version in 7, the manufacturer's CNPJ; details 229.
QList<QByteArray> RegistrosForcaVendasGenexis(const QString &versao,
                                              const QString &cnpjFabricante,
                                              const QList<ForcaVendaGenexis> &linhas);

struct ProdutoGenexis {
    QString cnpjDist;
    QString razaoFabricante;
    qint64 codProd = 0;
    QString tipoEmbalagem;
    QString codBarras;
    QString tipoCodBar;
    QString nomeProduto;
    QString divisao;
    QString status;
};

// "Produtos": header "H" "CADPROD" and `hoje`, second header "I" and CNPJ_DIST; details 277.
QList<QByteArray> RegistrosProdutosGenexis(const QString &cnpjFabricante, const QDate &hoje,
                                           const QList<ProdutoGenexis> &linhas);

struct EquipamentoGenexis {
    QString cnpjDist;
    QString cnpjCli;
    int equipamento = 0;
    int qtd = 0;
};

// "Equipamentos para exposição": details 19.
QList<QByteArray> RegistrosEquipamentosGenexis(const QString &cnpjFabricante,
                                               const QList<EquipamentoGenexis> &linhas);

} // namespace tarvo::integrations

#include <QDateTime>

namespace tarvo::integrations {

// The twelve kinds, in the order of the window's list.
enum class TipoArquivoGenexis {
    Vendas,
    Clientes,
    Estoque,
    ForcaVendas,
    Produtos,
    PerdaTroca,
    PlanoVisitacao,
    Equipamentos,
    ObjetivosVendedor,
    PrazoClientes,
    PrazoVendas,
    Pedidos
};

// The name the save dialog proposes: `data` is the typed end date (the base date for stock),
// `servidor` the database server's clock; `descArqDanone` is DESC_ARQ_DANONE ("N": the loss and
// sales-term files take digits only).
QString NomeArquivoGenexis(TipoArquivoGenexis tipo, const QDate &data, const QDateTime &servidor,
                           const QString &descArqDanone);

} // namespace tarvo::integrations

namespace tarvo::integrations {

// The company's row of VD_PARAM_GENEXIS, its movement-type lists read as integer lists.
struct ParametrosGenexis {
    QList<int> tiposVenda; // the sales types followed by the bonus types
    QList<int> tiposBonificacao;
    QList<int> tiposTroca;
    QString infPedCanc;
    QString gerPeriodo;
    QString descArqDanone;
    QString envCliAtiInat;
    QString paramIntCli;
    QString ocultaDadosCliente;
};

// nullopt without a row. A list holding anything but codes throws tarvo::Error naming the
// column and the parameter routine.
std::optional<ParametrosGenexis> LeParametrosGenexis(db::Database &db, int empresa);

// The sales types of the files of sales, orders and sales terms; without a row or sales types:
// tarvo::Error "Necessário parametrizar pelo menos um Tipo de Movimento para Venda.".
QList<int> ExigeTiposVendaGenexis(const std::optional<ParametrosGenexis> &parametros);

} // namespace tarvo::integrations

namespace tarvo::integrations {

struct RecusaDataGenexis {
    QString mensagem;
    QString campo;      // "De" or "até"
    bool caixaSimples;  // the invalid-date text is a plain message box
};

// The typed period ("dd/mm/yy"; blank "  /  /  "), checked in every kind whose period box is
// shown: a date that does not read is refused, never passed on empty. `soInicio`: the start
// box has the focus, the end date is not looked at.
std::optional<RecusaDataGenexis> ConfereDatasGenexis(const QString &inicio, const QString &fim,
                                                     bool soInicio = false);

} // namespace tarvo::integrations
