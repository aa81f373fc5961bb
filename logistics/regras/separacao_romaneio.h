#pragma once

// Goods separation by load: what the warehouse picks for one load, or for everything one
// vehicle delivers in a date range, read from the VW_ERP_SEPARA_PROD_ROMA_* views, and the three
// fixed-width listings over it (per order, per product, per box/pallet) for the screen preview
// and the text printer. Read-only: nothing is written to the database.

#include "framework/report/page_model.h"
#include "sales/sales_parameters.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

enum class BuscaSeparacao { Romaneio, Veiculo };
// In the window's order.
enum class OrdemSeparacao { SetorEstoque = 0, CaixaPalete = 1, Alfabetica = 2 };
// The order listing ("Analítico"), the product listing ("Sintético"), the box/pallet listing.
enum class ListagemSeparacao { Pedidos, Produtos, CaixaPalete };

struct FiltroSeparacao {
    BuscaSeparacao busca = BuscaSeparacao::Romaneio;
    QString romaneio;    // the load number as typed
    QString itinerario;  // shown beside it
    int veiculo = -1;    // the chosen vehicle's code; -1 none chosen
    QString veiculoItem; // the vehicle item as listed ("001-CARGO 816")
    QDate inicio;
    QDate fim;
    QString setorItem = QStringLiteral("000-TODOS"); // its first three characters: the sector
    OrdemSeparacao ordem = OrdemSeparacao::SetorEstoque;
};

// A refusal of the print's inputs and the field that takes the focus.
struct RecusaSeparacao {
    enum class Campo { Nenhum, Romaneio, Veiculo, DataInicial, Ordem };
    QString mensagem; // empty: the print may run
    Campo campo = Campo::Nenhum;
};
RecusaSeparacao VerificaFiltroSeparacao(const FiltroSeparacao &f);

// The itinerary of the company's load; nothing for a number that is not one of its loads with
// an itinerary ("Número de Romaneio inválido").
std::optional<QString> ItinerarioRomaneioSeparacao(db::Database &db, int company,
                                                   const QString &numero);
// The company's vehicles by model and its sectors by description ("000-TODOS" first): code and
// item text, the code as three digits, "-" and the name.
QList<std::pair<int, QString>> VeiculosSeparacao(db::Database &db, int company);
QList<std::pair<int, QString>> SetoresSeparacao(db::Database &db, int company);

// One row of a listing: an order item (order listing) or a summed product line.
struct LinhaSeparacao {
    QString tipoDocto;
    QString codPed;
    QString nomeFantasia;
    QString razaoSocial;
    QString codSet;
    QString descrSetor;
    QString codProd;
    QString descricao;
    QString unid;
    double qtd = 0;
    double totFator = 0;
    QString fatorUn;
    double totPe = 0;
    QString peUnid;
    QString cxaPal;
};

// The listing's rows for the company; the sector text refused unless it names a code.
QList<LinhaSeparacao> ConsultaSeparacao(db::Database &db, int company, ListagemSeparacao listagem,
                                        const FiltroSeparacao &f);
// What an empty listing says.
QString MensagemSemProdutosSeparacao(ListagemSeparacao listagem, BuscaSeparacao busca);

// The sales parameters the quantity texts follow.
struct FormatoSeparacao {
    QString tipoFormPed; // VD_PARAMETRO.TIPOFORMPED, trimmed
    sales::SalesParameters vendas;
    static FormatoSeparacao le(db::Database &db);
};

enum class SaidaSeparacao { Tela, Impressora };

// The listing's text: on the screen each line ended by CR and a page feed the character 12; on
// the printer Windows-1252 lines ended by CR LF, a page feed the character 12 on a line of its
// own, the column heading and product lines between SI and DC2.
QByteArray TextoSeparacao(const QList<LinhaSeparacao> &linhas, ListagemSeparacao listagem,
                          const FiltroSeparacao &f, const FormatoSeparacao &formato,
                          SaidaSeparacao saida);

// The screen preview of a text: the header names the ordering, the print type and the sector.
struct CabecalhoPreviaSeparacao {
    QDateTime emissao;
    QString ordenacao;     // "Setor de Estoque", "Caixa/Palete" or "Alfabético"
    QString tipoImpressao; // "Analítico", "Sintético" or "Ambos"
    QString setor;         // the sector item as chosen
};
report::Document PreviaSeparacao(const QByteArray &tela, const CabecalhoPreviaSeparacao &c);

} // namespace tarvo::logistics
