#pragma once

// A classification control as the window edits it and the rules save and process it: products
// taken out of the stock (negative items) turned into other products put in (positive items),
// with the warehouse labels read for the products taken out and the new labels made for the
// products put in.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tarvo::stock {

// One row of CE_CONTROLE_CLASS_NEGATIVA or CE_CONTROLE_CLASS_POSITIVA.
struct ItemClassificacao {
    int item = 0;
    int codProd = 0;
    int codDiv = 0;
    double qtd = 0;
    QString unid;
    double vrUnit = 0;
    // Positive items only: the conversion factor to the negative product's unit; empty
    // counts as no factor in the balance.
    std::optional<double> fator;
    // Shown, not stored.
    QString descricao;
};

// One row of CE_CONTROLE_CLASS_ETIQUETA_NEGATIVA (a label read) or
// CE_CONTROLE_CLASS_ETIQUETA_POSITIVA (a new label of the product put in).
struct EtiquetaClassificacao {
    int codDiv = 0;
    int codProd = 0;
    QString codLote;
    int item = 0;
    QString unid;
    double qtd = 0;
    double peso = 0;
    double taraEmbalagemInt = 0;
    double taraEmbalagem = 0;
    QDateTime dtFabric;
    QDateTime dtValidade;
    int movEstFiscFisic = 0;
    QString tipoEtiqueta; // "UA", "UF" or empty
    QString loteFornRef;
    QString codBarras;     // COD_BARRAS_NEG of a label read, COD_BARRAS_POS of a new label
    QString codEtiquetaUa; // new labels only: the grouping label of the label read
};

// One row of CE_CONTROLE_CLASSIFICACAO with its items and labels.
struct ControleClassificacao {
    int codEmp = 0;
    int codControle = 0; // 0 until a number is given
    int codDiv = 0;
    QString statusMov = QStringLiteral("N");
    int tipoMov = 0;
    QString blocoK = QStringLiteral("N");
    QString usuarioCad;
    QDateTime dataCad;
    QString usuarioAlt;
    QDateTime dataAlt;
    QDate dataProcessamento;
    QString usuarioProcessamento;

    QList<ItemClassificacao> negativos;
    QList<ItemClassificacao> positivos;
    QList<EtiquetaClassificacao> etiquetasNegativas;
    QList<EtiquetaClassificacao> etiquetasPositivas;

    bool processado() const { return statusMov == QLatin1String("P"); }
    bool modoBlocoK() const { return blocoK == QLatin1String("S"); }
};

} // namespace tarvo::stock
