#pragma once

// The DANFE of one authorised note, ready to print or to write as PDF: its rows
// (SP_NFE_CONSNFPARADANFE with the branch's transparency-law values), the design of the
// branch's TIPO_IMP_DANFE and what the window prepares (names, stub, logo, contingency). The
// printing window and the distribution by e-mail both go through here.

#include "nfe/danfe_designs.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::nfe {

class TdmNFe;

struct NotaDanfe {
    int empresa = 0;
    int filial = 0;
    int codLanc = 0;
    int nf = 0;
    QString serie;
};

// A note laid out for one design; empty when the user declined printing without the logo.
struct DanfeMontado {
    int tipo = 1;
    std::vector<report::Row> linhas;
    DanfePreparo preparo;
    DanfeFontes fontes;
};

// Asked when PATH_LOGOTIPO cannot be read: true prints without the logo.
using PerguntaSemLogotipo = std::function<bool()>;

// The note's DANFE over the NF-e parameters loaded in `dm` (CarregaParametrosNFe of the note's
// branch). `contingenciaSemProtocolo` is the search row's emission type "2" with no protocol in
// the DANFE data. Throws tarvo::Error when the note has no rows.
std::optional<DanfeMontado> montaDanfe(TdmNFe &dm, const NotaDanfe &nota,
                                       const PerguntaSemLogotipo &semLogotipo);

// The national NF-e portal, where a note's protocol is looked up by hand.
QString EnderecoPortalNFe();

// "DANFE_" + NF + "_" + series (blanks dropped) + ".PDF".
QString nomeArquivoDanfe(int nf, const QString &serie);

// Writes the note's DANFE PDF into `pasta` under nomeArquivoDanfe and returns its path; empty
// when the user declined printing without the logo. Loads the branch's NF-e parameters first.
// Throws tarvo::Error on a failure.
QString geraPdfDanfeNota(TdmNFe &dm, const NotaDanfe &nota, const QString &pasta,
                         const PerguntaSemLogotipo &semLogotipo);

} // namespace tarvo::nfe
