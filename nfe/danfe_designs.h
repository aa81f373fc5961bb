#pragma once

// The DANFE of one NF-e as band reports, one design per value of TIPO_IMP_DANFE (1 "Retrato"
// to 9 "Retrato II"). The rows are those of SP_NFE_CONSNFPARADANFE: one per item, the note's
// header columns repeated on each. The printing window fills a DanfePreparo and asks for the
// Document (preview, printer) or the PDF.

#include "framework/report/band_report.h"
#include "framework/report/page_model.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace tarvo::nfe {

// What the window prepares before a design prints.
struct DanfePreparo {
    QString nomeEmitente;
    QString enderecoEmitente;
    QString nomeDestinatario;
    QString enderecoDestinatario;
    QString canhotoCabecalho; // "RECEBEMOS DE ... OS PRODUTOS CONSTANTES DA NOTA FISCAL ..."
    QString canhotoLinha;
    QImage logo;
    bool ocultaEmitente = false;
    QString nomeDocumento; // the PDF's title ("DANFE" + NF when empty)
    // Contingency without protocol: the NFE_CODBARRA_CONT bar code and text in place of the
    // protocol and the authenticity captions (the window also retitles the protocol box).
    bool contingencia = false;
    // The footer's "DANFE em contingência ..." caption (designs 5 to 7 have none).
    bool legendaContingencia = false;
    QString tituloProtocolo = QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO");
    // NF_OBS under the additional data (NEGRITO_OBS, TAM_OBS).
    report::Font fonteObservacao = [] {
        report::Font f;
        f.pointSize = 6;
        return f;
    }();
    // NFE_PARAMETROS switches ("S" on).
    bool quebraLinhaProduto = false; // DANFE_QUEBRA_LINHA_PRODUTO
    bool habPadraoEncaix = false;    // HAB_PADRAO_ENCAIX_DANFE
    bool impVolPedVenda = false;     // IMP_VOL_PED_VENDA_DANFE
    bool negritoDescricao = false;
    bool negritoQtd = false;
    bool negritoVlrUnit = false;
    // Design 8 alone: exit date and time, vehicle plate.
    bool destacaDtSaida = true; // DESTACA_DT_SAIDA
    bool destacaPlaca = true;   // DESTACA_PLACA_VEICULO
};

// One batch of an item (NF_LANC_ITEM_LOTE_MED).
struct DanfeLote {
    QString lote;
    QDate validade;
};

// Where designs 6 and 7 read their per-item data; unset, they print none.
struct DanfeFontes {
    // Boxes of the item's product in the note (SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6).
    std::function<int(const report::Row &item)> volumeDoItem;
    // The item's batches in order (by company, COD_LANC and ITEM).
    std::function<std::vector<DanfeLote>(const report::Row &item)> lotesDoItem;
};

// The design's name as the parameter screen shows it ("Retrato" ... "Retrato II").
QString nomeDesenhoDanfe(int tipo);
bool desenhoDanfeExiste(int tipo);

// The design for the note's rows (the first carries the header; the item columns are as wide
// as the rows' texts ask); throws tarvo::Error for an unknown type or no rows.
report::BandReport desenhoDanfe(int tipo, const std::vector<report::Row> &linhas,
                                const DanfePreparo &preparo, const DanfeFontes &fontes = {});

// The laid-out DANFE of the note's rows (at least one).
report::Document imprimeDanfe(int tipo, const std::vector<report::Row> &linhas,
                              const DanfePreparo &preparo, const DanfeFontes &fontes = {});

// The DANFE PDF of one note at `caminho`; throws tarvo::Error when it cannot be written.
void geraPdfDanfe(int tipo, const std::vector<report::Row> &linhas, const DanfePreparo &preparo,
                  const QString &caminho, const DanfeFontes &fontes = {});

// Design 7's batch text: "LT:" LOTE " VAL:" DD/MM/YYYY per batch, one blank between, cut into
// lines of 50 characters.
QString textoLotesDanfe(const std::vector<DanfeLote> &lotes);
QStringList linhasLotesDanfe(const QString &texto);

// Lines the additional item information takes in designs 2, 3, 6 and 7 (1 to 4).
int linhasInfAdicionalDanfe(int tipo, const QString &infAdcItem);

} // namespace tarvo::nfe
