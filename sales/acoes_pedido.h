#pragma once

// Small actions of the order entry window on its header and items: the related document of the
// order (sent with the NF-e) and the item's position in it, and the change of the sales
// movement type, which drops a release given for the previous type and decides whether the new
// one blocks the order's invoicing until released.

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvo::db {
class Dataset;
}

namespace tarvo::sales {

// DOC_RELACIONADO holds at most this many characters, blanks at both ends not counted.
constexpr int kTamanhoMaximoDocumentoRelacionado = 15;

// "Número do documento não pode conter mais de 15 caracteres!" when the trimmed answer is too
// long; empty when it will do (it is stored trimmed).
QString ValidaDocumentoRelacionado(const QString &resposta);

// The item of the related document typed by the clerk; nothing when it is not a whole number.
std::optional<int> NumeroItemDocumento(const QString &resposta);

// What leaving the movement-type combo asks for.
enum class TrocaTipoMovimento {
    Nenhuma,   // the type did not change
    Direta,    // changed, and no release was written for the previous type
    Confirmar, // changed over a written release: the user confirms losing it
};
TrocaTipoMovimento AvaliaTrocaTipoMovimento(int anterior, int atual,
                                            const QString &justificativaLiberacao);

// The question of a change over a written release (No as default).
QString PerguntaTrocaTipoMovimento();

// The header columns of a movement-type release; a change of type sets them all to null.
const QStringList &ColunasLiberacaoTipoMovimento();

// A confirmed change: what PED_BLOQUEADO_TPMOVTO becomes ("S" when the new type's EXIGE_LIB_FAT
// is "S", else "N"). When it is "N" the window also clears the pending release.
QString BloqueioTipoMovimento(const QString &exigeLiberacaoFaturamento);

// Writes a confirmed change into the header record being edited or inserted: the release
// columns null and PED_BLOQUEADO_TPMOVTO as above. Returns the new block.
QString AplicaTrocaTipoMovimento(db::Dataset &pedido, const QString &exigeLiberacaoFaturamento);

} // namespace tarvo::sales
