#pragma once

// Where orders were taken and where sellers visited without selling, as the handhelds recorded
// it: the search behind the location window, the checks of its filters and the map page that
// shows the ticked rows as markers in the system browser.

#include "framework/core/map_page.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::commercial {

struct FiltroLocalizacao {
    int empresa = 0;
    int filial = 0;  // 0: every branch
    int pedido = 0;  // 0: any order
    int cliente = 0; // 0: any customer
    // Texts of the check combos ("000-TODOS" ticked means all); cities joined by ";".
    QString vendedores;
    QString cidades;
    bool porEntrega = false; // the period applies to the delivery date instead of the issue date
    QDate dataInicial;
    QDate dataFinal;
    // "Situação dos Pedidos".
    bool faturados = true;
    bool abertos = false;
    bool cancelados = false;
    // "Tipo": "Venda", "Não Venda", "Ambos".
    bool venda = false;
    bool naoVenda = false;
    bool ambos = true;

    bool buscaPedidos() const { return venda || ambos; }
    bool buscaNaoVendas() const { return naoVenda || ambos; }
};

// The first failed check of the filters, with the control that takes the focus.
struct ChecagemLocalizacao {
    enum class Foco { Nenhum, Situacoes, DataInicial, Tipos };
    QString mensagem; // empty: the filters may be searched
    Foco foco = Foco::Nenhum;
    bool ok() const { return mensagem.isEmpty(); }
};
ChecagemLocalizacao ChecaFiltrosLocalizacao(const FiltroLocalizacao &filtro);

// SITUACAO values of the ticked situations: "F"; "A", "S", "P"; "C".
QStringList SituacoesLocalizacao(bool faturados, bool abertos, bool cancelados);

// One row of the list.
struct LinhaLocalizacao {
    bool selecionada = true;
    QString tipo; // tipoPedido() or tipoNaoVenda()
    int codPed = 0;
    int nf = 0;
    int codCli = 0;
    QString razaoSocial;
    QString nomeFantasia;
    QString situacao;
    QString vendedor;
    QDateTime data;
    QDateTime dtEntrega;
    double vrPedido = 0.0;
    QDateTime dtCadastroPda;
    QDateTime dtSincronizacaoPda;
    QDateTime dtCapturaPda;
    QString motivoNaoVenda;
    double latitude = 0.0;
    double longitude = 0.0;
    QString enderecoGps;
    QString enderecoPadrao;

    bool naoVenda() const { return tipo == tipoNaoVenda(); }
    static QString tipoPedido() { return QStringLiteral("Pedido"); }
    static QString tipoNaoVenda() { return QStringLiteral("Não Venda"); }
};

// "Finalizado", "Aberto", "Em Separação", "Processo de Separação", "Cancelado"; the code itself
// for any other.
QString DescricaoSituacaoPedido(const QString &situacao);

// Orders with a position on their delivery address and no-sale visits with a position, as the
// filter asks, every row ticked. A seller or city code that does not read as a number throws
// ConversionError; database errors reach the caller.
QList<LinhaLocalizacao> PesquisaLocalizacaoPedidos(db::Database &db,
                                                   const FiltroLocalizacao &filtro);

// The map's centre over the ticked rows whose latitude and longitude are both set: the midpoint
// of the lowest and highest latitude and of the lowest and highest longitude. None when no such
// row is ticked.
using tarvo::CentroMapa;
std::optional<CentroMapa> CentroMapaLocalizacao(const QList<LinhaLocalizacao> &linhas);

// Relative names of the marker images beside the page.
QString ImagemMarcadorVenda();
QString ImagemMarcadorNaoVenda();

// The text shown when a marker is clicked; tipoExibicao 1 shows the legal name, else the trade
// name. The row's texts are HTML-escaped.
QString InfoPontoMapa(const LinhaLocalizacao &linha, int tipoExibicao);

// The page's script calls: CriaMapa at the centre, then InserePontosMapa for each ticked row
// whose latitude is not 0, in list order.
QStringList ChamadasMapaLocalizacao(const QList<LinhaLocalizacao> &linhas, const CentroMapa &centro,
                                    int tipoExibicao);

// Writes the map page `fileName` with the key and the calls to run once loaded, and puts the
// marker images beside it. Throws tarvo::Error when the page or an image cannot be written.
void GravaMapaLocalizacao(const QString &fileName, const QString &apiKey,
                          const QStringList &chamadas);

// The company's map key (TPARAMETROS.API_KEY_GOOGLE_MAPS), trimmed.
QString ChaveMapaEmpresa(db::Database &db, int empresa);

} // namespace tarvo::commercial
