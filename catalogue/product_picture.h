#pragma once

// The product's picture (CE_PRODUTOS_IMAGENS, picture 1), its volumes, its cubic weight and its
// returnable container product. The product window calls these with its datasets; the tests
// drive them directly.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::catalogue {

// --- Picture.

inline constexpr int larguraMaximaImagemProduto = 500;
inline constexpr int alturaMaximaImagemProduto = 500;
inline constexpr int codigoImagemProduto = 1;

// adodtsImagem: the rows of CE_PRODUTOS_IMAGENS of the product (parameters pCOD_EMP and
// pCOD_PROD), written through that table.
void preparaImagemProduto(db::Dataset &imagem);

// CarregaImagemProduto: reopens the picture of the company's product. A read failure shows
// "Erro ao carregar a imagem do produto! Msg.Original: …" (kind "E") and gives false.
bool CarregaImagemProduto(db::Dataset &imagem, int empresa, int produto);

// True when the current picture row holds an image.
bool ImagemTemConteudo(const db::Dataset &imagem);

// The picture as it is kept: larger pictures are scaled down to fit 500 by 500 pixels with
// their proportions; stored as PNG. An empty array for a null image.
QByteArray ImagemParaGravacao(const QImage &imagem);

// Puts a picture (already prepared by ImagemParaGravacao, or empty to clear it) into the
// current row, inserting the row when there is none; only while the product is being inserted
// or altered (`produtoEditando`). False when nothing changed.
bool DefineImagemProduto(db::Dataset &imagem, const QByteArray &conteudo, bool produtoEditando);

// The picture on save: while the row is being inserted or edited, a picture with content gets
// the company, the product and picture 1 and is posted; one without content is deleted.
void GravaImagemProduto(db::Dataset &imagem, int empresa, int produto);

// AjustaLayoutImagem: with a picture the control is 190 pixels high and the register lookups
// of the main tab 300 wide; without one 21 and 714.
struct LayoutImagemProduto {
    int alturaImagem = 0;
    int larguraLookups = 0;
};
LayoutImagemProduto AjustaLayoutImagem(bool temConteudo);

// --- Volumes (VOLUME_LIQUIDO, VOLUME_BRUTO are text).

// Only the digits, backspace and the comma may be typed.
bool TeclaVolumeAceita(QChar tecla);
// A non-empty text that does not read as a number ("," decimals) is refused.
bool VolumeValido(const QString &texto);
inline QString mensagemVolumeLiquidoInvalido()
{
    return QStringLiteral("Volume Líquido inválido!");
}
inline QString mensagemVolumeBrutoInvalido()
{
    return QStringLiteral("Volume Bruto inválido!");
}

// --- Cubage (rounded to 3 decimals).

// Width x length x height x factor; an empty dimension counts 0.
double PesoCubado(double largura, double comprimento, double altura, double fator);
// Cubic weight / (width x length x height); nothing unless all four are above 0.
std::optional<double> FatorCubagem(double pesoCubado, double largura, double comprimento,
                                   double altura);

// CalculaPesoCubado / CalculaFatorCubagem on the product record, only while it is being
// inserted or altered; true when the record changed.
bool CalculaPesoCubado(db::Dataset &produto);
bool CalculaFatorCubagem(db::Dataset &produto);

// --- Returnable container (COD_PROD_VASILHAME).

// AtualizaVasilhame: what the container box shows after the rule ran.
struct EstadoVasilhame {
    bool caixaVisivel = false; // the product's unit demands a container (EXIGE_VASILHAME 'S')
    QString descricao;         // the container product's description, or empty
    bool focaCodigo = false;   // the container code edit takes the focus back
};

// Reads the code typed in the container edit (0 when it is not a number) and the product's
// unit (UNID of `produto`) in the company's units. While the product is being inserted or
// altered: a container product whose unit is a container unit (VASILHAME not 'N') shows its
// description; one whose unit is not is refused ("A unidade do produto não possuí controle de
// vasilhame", kind "I"); an unknown code typed is refused ("Produto não encontrado", kind "I");
// a refusal empties COD_PROD_VASILHAME. While browsing only the description is shown.
EstadoVasilhame AtualizaVasilhame(db::Database &db, db::Dataset &produto, int empresa,
                                  const QString &textoCodigo);

} // namespace tarvo::catalogue
