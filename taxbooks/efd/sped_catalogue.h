#pragma once

// The record catalogue of one SPED Fiscal (EFD ICMS/IPI) layout version, transcribed from the
// published Guia Prático: each record's fields (REG excluded) with type, size, decimals and
// whether it is required, its block and its parent. The pipe writer checks and formats every
// field it writes against it, so a value that does not fit is refused with the field's name.

#include <QChar>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace tarvo::taxbooks::efd {

enum class TipoCampoSped {
    Texto,  // C: any text, cut never, refused when longer than its size
    Numero, // N without decimals: digits only
    Data,   // N(8) "ddmmaaaa"
    Valor   // N with decimals: "," as decimal separator, no thousands separator
};

struct CampoSped {
    const char *nome;
    TipoCampoSped tipo;
    int tamanho;       // 0: no limit
    bool tamanhoExato; // the value must have exactly `tamanho` characters
    int decimais;
    bool obrigatorio;
    bool zerosEsquerda = false; // a shorter number is filled with "0" on the left to its size
};

struct RegistroSped {
    QString codigo; // "0150"
    QChar bloco;    // '0', 'B', 'C' … '9'
    QString pai;    // empty for the openers, the closers and 0000
    std::vector<CampoSped> campos;
    int ordem = 0; // position in the catalogue: siblings come in this order
};

// What sets one SPED Fiscal layout apart from the others: the generator and the catalogue both
// read this one table, so a version is a row here, never a copy of the run.
struct LeiauteSpedFiscal {
    int versao;
    bool restituicao1010; // 1010's IND_REST_RESSARC_COMPL_ICMS, E115, C500's bill fields (014 on)
    bool codBarra0220;    // 0220's COD_BARRA (016 on)
    bool referenciaC500;  // C500's reference to an earlier bill, 39 fields (016 on)
    bool registroK010;    // K010, which then switches K100 and K200 (017 on)
    bool registro1601;    // 1601, and 1010's IND_CART from the branch (017 on)
};
// The row of layout 13 to 18; throws Error for any other version.
const LeiauteSpedFiscal &leiauteSpedFiscal(int versao);

// One field's value by its name in the catalogue.
struct CampoNomeado {
    const char *nome;
    QVariant valor;
};
using CamposNomeados = std::vector<CampoNomeado>;

class CatalogoSped {
public:
    // The catalogue of layout 13 to 18; throws Error for any other version.
    static const CatalogoSped &doLeiaute(int versao);
    // The EFD Contribuições catalogue of layout 5 or 6 (sped_catalogue_contribuicoes.cpp);
    // throws Error for any other version.
    static const CatalogoSped &contribuicoes(int versao);

    int versao() const { return versao_; }
    // nullptr for a record the layout does not have.
    const RegistroSped *registro(const QString &codigo) const;
    const std::vector<RegistroSped> &registros() const { return registros_; }
    // The record's values in layout order from values given by field name; a field not named
    // is empty. Throws Error naming the record and the field for a name the record does not
    // have or one given twice, and for a record the layout does not have.
    QVariantList valores(const QString &codigo, const CamposNomeados &campos) const;
    // The blocks in file order: "0BCDEGHK19".
    static const QString &ordemBlocos();
    // This catalogue's blocks in file order, and the name of its finished file.
    const QString &blocos() const { return blocos_; }
    const QString &nomeArquivo() const { return arquivo_; }

private:
    explicit CatalogoSped(int versao);
    CatalogoSped(int versao, QString blocos, QString arquivo, std::vector<RegistroSped> registros);
    int versao_;
    std::vector<RegistroSped> registros_;
    QString blocos_;
    QString arquivo_;
};

} // namespace tarvo::taxbooks::efd
