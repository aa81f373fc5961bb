#pragma once

// The load printout in its 80-column text layouts 1 to 7 (TIPO_IMP_ROM): the trip sheet the
// driver takes, for an Epson dot-matrix printer or for the screen preview. It only reads.

#include "framework/report/text_print.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::logistics {

// The header values as the composition window shows them.
struct CabecalhoImpressaoRomaneio {
    int romId = 0;
    QDate data;
    QString veiculo; // the vehicle's model
    QString placa;
    QString motorista;
    QString itinerario; // the itinerary's description
    QString ajudante;
    QString conferente;
    QString datHorSai; // departure date and time as shown
    QString kmIni;
    QString qtdEnt;
    QString qtdEngSai;
};

struct OpcoesImpressaoRomaneio {
    bool tela = false;    // the screen preview instead of the printer
    int tipoExibicao = 0; // the user's TIPO_EXIBICAO (layout 6 preview: 0 trade name)
};

struct ImpressaoRomaneio {
    // Printer output: CR LF lines, form feeds and ESC/P codes in place.
    report::TextPrint impressao;
    // Preview output: each line after a CR, a form feed as the single character 12.
    QByteArray tela;
};

// "Layout de impressão do romaneio não configurado" for a TIPO_IMP_ROM outside 1 to 7.
QString mensagemLayoutNaoConfigurado();

// The company's TIPO_IMP_ROM, trimmed.
QString TipoImpressaoRomaneio(db::Database &db, int company);

// Lays out the load in the company's layout (1 to 7; anything else throws tarvo::Error with
// mensagemLayoutNaoConfigurado). Database errors propagate and nothing is returned.
ImpressaoRomaneio ImpRomaneio(db::Database &db, int company, const CabecalhoImpressaoRomaneio &cab,
                              const OpcoesImpressaoRomaneio &opcoes);

// The collection text TxtCobEmp of the document's order (for "NF" the first order of the
// invoice of that branch and series); empty when there is none.
QString ConsultaTextoImp(db::Database &db, int company, int branch, const QString &serie,
                         const QString &tipoDocto, int numero);

// The payment text the printout shows: from the first "*", as many characters go as the
// position of the first blank, then everything from the next "*" on.
QString CortaTextoCobranca(QString texto);

} // namespace tarvo::logistics
