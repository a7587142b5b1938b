// Merge ids of the document's undo commands: QUndoStack merges two commands only when their ids are equal.
#pragma once

namespace Model
{

enum class CommandId : int
{
    /// QUndoCommand's own default: the command never merges.
    NoMerge = -1,
    /// Model::Command<T>: consecutive changes of one field merge into one step.
    ValueChange = 1,
};

} // namespace Model
