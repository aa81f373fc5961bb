#pragma once

// Temporary stand-in until the prints helper's file is merged.
#include "framework/report/page_model.h"

#include <QList>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

struct EscolhasImpressaoPrecificacao {
    QString lista;
    int filial = 0;
    int formatacao = 0;
    int tipoImpressao = 0;
};
struct ImpressaoPrecificacao {
    QList<report::Document> documentos;
    QString mensagem;
    QString tipo;
};
ImpressaoPrecificacao EtiquetasPrecificacao(db::Database &db, int empresa,
                                            const EscolhasImpressaoPrecificacao &escolhas);
ImpressaoPrecificacao RelatorioAlteracoesPrecificacao(db::Database &db, int empresa,
                                                      const EscolhasImpressaoPrecificacao &escolhas);

} // namespace tarvo::pricing
